/*
 * Shows the settings for editing, stores them, and moves the program to another data file. OnLoad
 * reads the rows of the start-screen list, OnActivate copies app_.settings into the controls, and
 * cmdOK_Click copies them back, saves, and applies what changed. For a new data file,
 * cmdSelect_Click passes this screen to ChangeDataFile as its view, and the calls that come back
 * use splash_ and menu_was_visible_, which must be set first. Each activation refills the
 * controls, so unsaved edits last only until the next one.
 */
#include "options/options_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "options/data_file_change.h"
#include "shell/form_names.h"
#include "shell/frm_start.h"
#include "shell/grownup_lock.h"
#include "shell/kana_display.h"
#include "shell/kit.h"
#include "shell/menu_pictures.h"
#include "shell/screen_scale.h"
#include "shell/services.h"
#include "shell/startup.h"
#include "shell/store_failures.h"
#include "shell/text_scale.h"
#include "store/settings.h"

namespace wadorimina::options {

using shell::kMenuForm;
using shell::kStartForm;
using shell::NewButton;
using shell::NewLabel;
using shell::Q;
using shell::S;

namespace {

constexpr const char* kVoiceCaption = "ことばを声で読む";
constexpr const char* kGrownupsOnlyCaption =
    "おとなの人だけ（ルール・オプション・登録の前に計算の問題）";
constexpr const char* kNoVoiceCaption =
    "ことばを声で読む（この機械には日本語の声がないので使えません）";

// Shared by the two name boxes and the start-screen list, so that the three line up in one column.
constexpr int kNameBoxWidth = 220;
constexpr int kDataFileWidth = 420;

QLineEdit* NewNameBox(QWidget* parent, const char* name, QLabel* caption) {
  QLineEdit* box = shell::NewBox(parent, name, caption);
  box->setFixedWidth(kNameBoxWidth);
  return box;
}

// Shows a long path shortened in the middle; text() and the tool tip keep
// the whole of it.
class PathLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // The width does not depend on the text, so a long path cannot widen the screen; the height
  // still follows the font.
  QSize sizeHint() const override {
    return {kDataFileWidth, QLabel::sizeHint().height()};
  }
  // Keeps the layout from asking for the full width of the path, or from squeezing the label below
  // kDataFileWidth.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Replaces QLabel's own drawing. The text is shortened at each paint to the width and font of
  // that moment, so nothing has to be worked out again when either changes.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
  }
};

}  // namespace

// Creates the controls, then places them, sets the Tab order and connects the signals. No setting
// is read here; the values come with OnActivate.
OptionScreen::OptionScreen(shell::AppContext& app)
    : Screen(app, kOptionForm, Q("ワドリミナ　（オプション）")) {
  lblTitle = shell::NewTitle(this, Q("オプション"));
  lblGuide = NewLabel(this, "lblGuide",
                      Q("ぼく（わたし）と、きみ（あなた）の名前を決める"));

  lblMyName = NewLabel(this, "lblMyName", Q("ぼく（わたし）"));
  txtMyName = NewNameBox(this, "txtMyName", lblMyName);
  lblYourName = NewLabel(this, "lblYourName", Q("きみ（あなた）"));
  txtYourName = NewNameBox(this, "txtYourName", lblYourName);
  lblStartForm = NewLabel(this, "lblStartForm", Q("開始時の画面は"));
  cmbGamen = shell::NewList(this, "cmbGamen", lblStartForm);
  cmbGamen->setFixedWidth(kNameBoxWidth);
  lblNext = NewLabel(this, "lblNext", Q("（次回開始から有効）"));
  lblLargeText = NewLabel(this, "lblLargeText", Q("大きい文字で表示する"));
  chkLargeText = shell::NewCheck(this, "chkLargeText", lblLargeText);
  lblKoe = NewLabel(this, "lblKoe", Q(kVoiceCaption));
  chkKoe = shell::NewCheck(this, "chkKoe", lblKoe);
  lblKanaBoard =
      NewLabel(this, "lblKanaBoard", Q("ひらがなボードをいつも出す"));
  chkKanaBoard = shell::NewCheck(this, "chkKanaBoard", lblKanaBoard);
  lblKanaText = NewLabel(this, "lblKanaText", Q("ひらがなで表示する"));
  chkKanaText = shell::NewCheck(this, "chkKanaText", lblKanaText);
  lblGrownupsOnly = NewLabel(this, "lblGrownupsOnly", Q(kGrownupsOnlyCaption));
  chkGrownupsOnly = shell::NewCheck(this, "chkGrownupsOnly", lblGrownupsOnly);
  lblFullScreen = NewLabel(this, "lblFullScreen", Q("全画面で表示する（F11）"));
  chkFullScreen = shell::NewCheck(this, "chkFullScreen", lblFullScreen);
  cmdOK = NewButton(this, "cmdOK", Q("決める"), shell::kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("とじる"), shell::kButtonWidth);
  cmdKiroku = NewButton(this, "cmdKiroku", Q("きろく"), shell::kButtonWidth);

  Line1 = new QFrame(this);
  Line1->setObjectName("Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Plain);
  Line1->setFixedHeight(2);
  Line1->setStyleSheet(QStringLiteral("background: %1; border: none;")
                           .arg(shell::Css(shell::kSheetEdge)));

  lblSelect = NewLabel(this, "lblSelect", Q("データファイル変更"));
  cmdSelect = shell::NewPictureButton(this, "cmdSelect",
                                      QIcon(shell::FolderPicture()), lblSelect);
  cmdSelect->setIconSize(QSize(22, 18));
  cmdSelect->setFixedSize(40, 30);
  cmdSelect->setStyleSheet(QStringLiteral("padding: 2px; min-height: 0px;"));

  fraDataFile = new QGroupBox(Q("現在のデータファイル"), this);
  fraDataFile->setObjectName("fraDataFile");
  fraDataFile->setFont(shell::FrameFont());
  // The caption is replaced by the path of the open data file in OnActivate.
  lblDataFile = new PathLabel(Q("データファイル"), fraDataFile);
  lblDataFile->setObjectName("lblDataFile");
  lblDataFile->setFont(shell::ButtonFont());
  // Keeps a path with characters such as < from being measured as rich text.
  lblDataFile->setTextFormat(Qt::PlainText);

  // --- placement, top to bottom ---
  auto* names = new QGridLayout;
  names->setHorizontalSpacing(12);
  names->setVerticalSpacing(10);
  names->addWidget(lblMyName, 0, 0);
  names->addWidget(txtMyName, 0, 1);
  names->addWidget(lblYourName, 1, 0);
  names->addWidget(txtYourName, 1, 1);
  names->addWidget(lblStartForm, 2, 0);
  names->addWidget(cmbGamen, 2, 1);
  names->addWidget(lblNext, 3, 0, 1, 2);
  // One row a setting, each its box with its caption, from row 4 down.
  int row = 4;
  for (auto [check, caption] :
       {std::pair{chkKoe, lblKoe}, std::pair{chkLargeText, lblLargeText},
        std::pair{chkKanaBoard, lblKanaBoard},
        std::pair{chkKanaText, lblKanaText},
        std::pair{chkGrownupsOnly, lblGrownupsOnly},
        std::pair{chkFullScreen, lblFullScreen}}) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(check);
    line->addWidget(caption, 1);
    // The six settings fill rows 4 to 9 across columns 0 to 2. Column 3 stays free for the
    // buttons, and a long caption can run on without widening the column of the captions above.
    names->addLayout(line, row++, 0, 1, 3);
  }
  names->setColumnMinimumWidth(2, 16);
  // Spare width goes between the fields and the buttons, which keeps the buttons at the right
  // edge.
  names->setColumnStretch(2, 1);
  names->addWidget(cmdOK, 0, 3);
  names->addWidget(cmdEnd, 1, 3);
  names->addWidget(cmdKiroku, 3, 3);

  auto* select = new QHBoxLayout;
  select->setSpacing(10);
  select->addWidget(lblSelect);
  select->addWidget(cmdSelect);
  select->addStretch(1);

  auto* frame = new QVBoxLayout(fraDataFile);
  frame->setContentsMargins(10, 6, 10, 8);
  frame->addWidget(lblDataFile);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(10);
  layout->addWidget(lblTitle);
  layout->addWidget(lblGuide);
  layout->addSpacing(4);
  layout->addLayout(names);
  layout->addSpacing(4);
  layout->addWidget(Line1);
  layout->addLayout(select);
  layout->addWidget(fraDataFile);

  // Each call places its second control after its first, so the calls form one chain from the
  // names to cmdSelect. A new control has to be linked to both its neighbours. The check boxes
  // follow their rows on screen, not the order in which they were created.
  setTabOrder(txtMyName, txtYourName);
  setTabOrder(txtYourName, cmbGamen);
  setTabOrder(cmbGamen, chkKoe);
  setTabOrder(chkKoe, chkLargeText);
  setTabOrder(chkLargeText, chkKanaBoard);
  setTabOrder(chkKanaBoard, chkKanaText);
  setTabOrder(chkKanaText, chkGrownupsOnly);
  setTabOrder(chkGrownupsOnly, chkFullScreen);
  setTabOrder(chkFullScreen, cmdOK);
  setTabOrder(cmdOK, cmdEnd);
  setTabOrder(cmdEnd, cmdKiroku);
  setTabOrder(cmdKiroku, cmdSelect);

  // Lets eventFilter see the Enter key in the name boxes.
  txtMyName->installEventFilter(this);
  txtYourName->installEventFilter(this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  connect(cmdKiroku, &QPushButton::clicked, this,
          [this] { app_.screens->Show(shell::kRecordForm); });
  connect(cmdSelect, &QPushButton::clicked, this,
          [this] { cmdSelect_Click(); });
  SetLeaveButton(cmdEnd);

  shell::ApplyScreenLook(this);
}

void OptionScreen::OnLoad() {
  CentreOnScreen();
  ReadStartScreens();
}

// Discards whatever stands in the controls in favour of app_.settings. ShowSettings uses it too,
// once a new file's settings are loaded.
void OptionScreen::OnActivate() {
  const store::Settings& s = app_.settings;
  txtMyName->setText(Q(s.MyName));
  txtYourName->setText(Q(s.YourName));
  // Chooses among the rows held in start_screens_, so ReadStartScreens must have run before.
  ShowStartForm(s.StartForm);
  chkLargeText->setChecked(s.LargeText);
  chkKoe->setChecked(s.Koe);
  chkKanaBoard->setChecked(s.KanaBoard);
  chkKanaText->setChecked(s.KanaText);
  chkGrownupsOnly->setChecked(s.GrownupsOnly);
  chkFullScreen->setChecked(s.FullScreen);
  // Where no Japanese voice is found the option stays as it was saved.
  const bool voice = app_.services->VoiceAvailable();
  // A disabled box keeps its tick, so cmdOK_Click writes the saved value back unchanged.
  chkKoe->setEnabled(voice);
  lblKoe->setText(Q(voice ? kVoiceCaption : kNoVoiceCaption));
  const QString path = Q(app_.data.DataFilePath);
  // The label's text begins with two spaces, so it is not the path itself; code that needs the
  // path takes app_.data.DataFilePath.
  lblDataFile->setText(QStringLiteral("  ") + path);
  lblDataFile->setToolTip(path);
}

void OptionScreen::OnUnload() { ReturnToMenu(); }

// Runs at loading and again after a change of data file. A null row becomes an empty string.
void OptionScreen::ReadStartScreens() {
  start_screens_.clear();
  for (const store::Text& row :
       app_.db().ReadList(store::ListTable::kStartScreens)) {
    start_screens_.push_back(Q(row.value_or("")));
  }
  // Asks again for the name now on show, so that reading the rows anew does not drop the choice.
  // At the first loading the list is still empty, and OnActivate brings the saved name.
  ShowStartForm(S(cmbGamen->currentText()));
}

void OptionScreen::ShowStartForm(const std::string& name) {
  shell::OfferRowsAndSelect(cmbGamen, start_screens_, Q(name));
}

// True means the box was empty and now holds the stored name again, selected so that typing
// replaces it; the caller must then stop. Just a wholly empty text counts: a single space passes
// as a name.
bool OptionScreen::RefillIfEmpty(QLineEdit* box, const std::string& name) {
  if (!box->text().isEmpty()) return false;
  box->setText(Q(name));
  box->setFocus();
  box->selectAll();
  return true;
}

void OptionScreen::ReturnToMenu() { ShowMenuAgain(); }

// Reads LargeText from app_.settings, so the new value must be there before the call.
void OptionScreen::ApplyTextSize() {
  const std::vector<shell::Screen*> loaded = app_.screens->Loaded();
  shell::SetScreenScale(shell::TextScale(app_.settings.LargeText),
                        {loaded.begin(), loaded.end()});
  // Drawn again at their own size: full-screen ones fill the display again.
  app_.screens->SetFullScreen(app_.screens->FullScreen());
}

void OptionScreen::ShowForFirstRun() {
  lblNext->setVisible(true);
  app_.screens->Show(FormName());
}

void ShowForFirstRun(shell::AppContext& app) {
  app.screens->Get<OptionScreen>(kOptionForm)->ShowForFirstRun();
}

// Enter, on the main keys or the keypad, moves from the first name to the second and then to the
// start-screen list. Returning true uses the key up, so neither the box nor the screen acts on it;
// other keys and events go on to Screen.
bool OptionScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == txtMyName) {
        txtYourName->setFocus();
        return true;
      }
      if (watched == txtYourName) {
        cmbGamen->setFocus();
        return true;
      }
    }
  }
  return Screen::eventFilter(watched, event);
}

// Works in three stages: checks that may stop it, the copy and save, then the effects on the
// screens. The checks come before s is changed, so an early return leaves the settings as they
// were.
void OptionScreen::cmdOK_Click() {
  store::Settings& s = app_.settings;
  // One box at a time: with both names empty, the first is refilled and gets the focus, and the
  // second waits for the next press.
  if (RefillIfEmpty(txtMyName, s.MyName)) return;
  if (RefillIfEmpty(txtYourName, s.YourName)) return;
  // Only a grown-up takes the lock off again.
  if (s.GrownupsOnly && !chkGrownupsOnly->isChecked() &&
      !shell::GrownupLets(app_)) {
    // Without consent the tick comes back and nothing is stored; the other edits stay in their
    // controls.
    chkGrownupsOnly->setChecked(true);
    return;
  }
  // A copy, since s refers to the live settings overwritten below. It serves the save and then the
  // comparisons that follow.
  const store::Settings before = s;
  s.MyName = S(txtMyName->text());
  s.YourName = S(txtYourName->text());
  s.StartForm = S(cmbGamen->currentText());
  s.LargeText = chkLargeText->isChecked();
  s.Koe = chkKoe->isChecked();
  s.KanaBoard = chkKanaBoard->isChecked();
  s.KanaText = chkKanaText->isChecked();
  s.GrownupsOnly = chkGrownupsOnly->isChecked();
  s.FullScreen = chkFullScreen->isChecked();
  // On a failure the boxes keep what was typed, for another try.
  if (!shell::SaveSettingsOrTell(app_, before)) return;
  // Effects run for changed values alone: if just the large text was ticked, the screens are
  // rescaled while the script and the full-screen state are left as they are.
  if (s.LargeText != before.LargeText) ApplyTextSize();
  if (s.KanaText != before.KanaText) shell::SetKanaDisplay(s.KanaText);
  if (s.FullScreen != before.FullScreen) {
    app_.screens->FollowFullScreenSetting();
  }
  app_.screens->Show(kMenuForm);
  hide();
}

// Stores nothing. What was typed is gone at the next showing, when OnActivate fills the controls
// again.
void OptionScreen::cmdEnd_Click() {
  ReturnToMenu();
  hide();
}

void OptionScreen::cmdSelect_Click() {
  shell::FileDialogRequest request;
  request.title = kDataFileDialogTitle;
  request.initial_name = shell::kDataFileName;
  request.filters = {{kDataFileFilterLabel, kDataFileFilter}};
  request.must_exist = true;
  const std::optional<std::string> chosen =
      app_.services->OpenFileDialog(request);
  // No path means no file was chosen; nothing has been touched up to here.
  if (!chosen) return;

  shell::ScreenRuntime& screens = *app_.screens;
  // Null if the loaded form is not a FrmStart, so each use of splash_ tests it first; the change
  // then goes on without showing progress.
  splash_ = qobject_cast<shell::FrmStart*>(screens.Load(kStartForm));
  screens.Show(kStartForm);
  if (splash_) {
    // The 9 is the last value ChangeDataFile reports, after 2 to 8, so the two must change
    // together.
    splash_->ShowWork(Q("データファイルを変更して、情報を変更中です"),
                      Q("お待ちください"), 9);
    // The whole change runs inside this click, so the splash screen is drawn now and does not wait
    // for the event loop.
    splash_->RepaintNow();
  }
  app_.services->SetBusy(true);

  // Noted before the change begins, because unloading a screen can bring the menu up. Unload
  // compares against it.
  menu_was_visible_ = screens.IsVisible(kMenuForm);
  if (auto error =
          options::ChangeDataFile(app_.data, app_.settings, *chosen, *this)) {
    // What was typed here stays: the splash screen going away activates
    // this screen again, which would refill it.
    const QString my_name = txtMyName->text();
    const QString your_name = txtYourName->text();
    const QString start_form = cmbGamen->currentText();
    // On failure as on success, the busy state ends and the splash screen goes before the message
    // box opens.
    app_.services->SetBusy(false);
    screens.Unload(kStartForm);
    txtMyName->setText(my_name);
    txtYourName->setText(your_name);
    ShowStartForm(S(start_form));
    app_.services->MsgBox(store::OpenErrorMessage(*error), shell::kMbOk);
    return;
  }
  app_.services->SetBusy(false);
  screens.Unload(kStartForm);
  // A large file's check runs on: what it finds, and the writes it held,
  // are told as at start-up.
  if (shell::Screen* menu = screens.Find(shell::kMenuForm)) {
    shell::WatchDamageCheck(app_, menu);
  }
  ApplyTextSize();  // the new file may want another size and script
  // Applied without comparing, unlike in cmdOK_Click: the new file's settings have already
  // replaced the old ones and no copy was kept.
  shell::SetKanaDisplay(app_.settings.KanaText);
  app_.services->MsgBox("データファイルを変更しました\r" + *chosen,
                        shell::kMbOk);
}

void OptionScreen::ShowProgress(int value) {
  if (splash_) splash_->SetProgress(value);
}

void OptionScreen::Repaint() {
  if (splash_) splash_->RepaintNow();
}

void OptionScreen::ReportSettingsNotRead(const store::Failure& failure) {
  shell::ReportStoreFailure(app_, shell::kSettingsNotRead, failure);
}

// The same read as in OnLoad, run through GuardStore because here it is one step in the middle of
// ChangeDataFile.
void OptionScreen::ShowStartScreens() {
  shell::GuardStore(app_, shell::kDataFileFailed,
                    [this] { ReadStartScreens(); });
}

// Must come after ShowStartScreens, as it does in ChangeDataFile, so that the new file's start
// screen is looked up among the new file's rows.
void OptionScreen::ShowSettings() { OnActivate(); }

void OptionScreen::Unload(const char* form_name) {
  shell::ScreenRuntime& screens = *app_.screens;
  screens.Unload(form_name);
  // The menu stays hidden until this screen is left.
  if (!menu_was_visible_ && screens.IsVisible(kMenuForm)) {
    screens.Hide(kMenuForm);
  }
  // Shown again after every unloading, since the menu may have come in front of it.
  screens.Show(kStartForm);
}

void OptionScreen::Load(const char* form_name) {
  app_.screens->Load(form_name);
}

}  // namespace wadorimina::options
