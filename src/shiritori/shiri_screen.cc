#include "shiritori/shiri_screen.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "shell/look.h"
#include "shiritori/rule_screens.h"

namespace wadorimina::shiritori {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text,
                  const QFont& font) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setFont(font);
  // Words come from the player and the data file: never read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text,
                        const QFont& font) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setFont(font);
  // Enter presses the focused button, as a further Enter after the word does
  // OK.
  button->setAutoDefault(true);
  return button;
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

ShiriScreen::ShiriScreen(shell::AppContext& app)
    : Screen(app, kShiriForm, "ワドリミナ　（しりとり）"),
      game_(
          *this, [this]() -> store::Store& { return app_.db(); }, app.settings,
          app.random) {
  const QFont label_font = shell::LabelFont();
  const QFont button_font = shell::ButtonFont();
  setFont(label_font);

  lblTitle = MakeLabel(this, "lblTitle", "しりとり", label_font);
  shell::MakeTitle(lblTitle);

  // The computer's speech bubble.
  lblMyName = MakeLabel(this, "lblMyName", "ぼくの名前", Bold(label_font));
  auto* talk_frame = new QFrame(this);
  talk_frame->setObjectName("fraMyTalk");
  talk_frame->setStyleSheet(
      "#fraMyTalk { background: #FFFFFF; border: 2px solid #9CCBEA;"
      " border-radius: 14px; }");
  auto* talk_layout = new QVBoxLayout(talk_frame);
  talk_layout->setContentsMargins(16, 10, 16, 10);
  talk_layout->setSpacing(4);
  for (int i = 0; i < kTalkRows; ++i) {
    lblMyTalk[i] = MakeLabel(talk_frame, "", "", label_font);
    lblMyTalk[i]->setObjectName(QStringLiteral("lblMyTalk%1").arg(i));
    // Long words are cut at the bubble's edge instead of widening the window.
    lblMyTalk[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblMyTalk[i]->setMinimumHeight(lblMyTalk[i]->fontMetrics().height() + 4);
    talk_layout->addWidget(lblMyTalk[i]);
  }
  talk_frame->setFixedWidth(480);

  // The player's corner.
  lblYourName = MakeLabel(this, "lblYourName", "きみの名前", Bold(label_font));
  auto* your_frame = new QFrame(this);
  your_frame->setObjectName("fraYour");
  your_frame->setStyleSheet(
      "#fraYour { background: #F2FAE8; border: 2px solid #B5DC8F;"
      " border-radius: 14px; }"
      "QLineEdit { background: #FFFFFF; border: 1px solid #C9B79C;"
      " border-radius: 6px; padding: 3px 6px; }"
      "QLineEdit:focus { border: 2px solid #E86A33; }"
      "QLineEdit:disabled { background: #F4EFE6; color: #9C8E7E; }");
  lblYourTalkCaption =
      MakeLabel(your_frame, "lblYourTalkCaption", "読み", label_font);
  txtYourTalk = new QLineEdit(your_frame);
  txtYourTalk->setObjectName("txtYourTalk");
  txtYourTalk->setFont(label_font);
  lblYourWordCaption =
      MakeLabel(your_frame, "lblYourWordCaption", "言葉（漢字）", label_font);
  txtYourWord = new QLineEdit(your_frame);
  txtYourWord->setObjectName("txtYourWord");
  txtYourWord->setFont(label_font);
  cmdOK = MakeButton(your_frame, "cmdOK", "OK", button_font);
  auto* your_layout = new QGridLayout(your_frame);
  your_layout->setContentsMargins(16, 12, 16, 12);
  your_layout->setHorizontalSpacing(10);
  your_layout->addWidget(lblYourTalkCaption, 0, 0);
  your_layout->addWidget(txtYourTalk, 0, 1);
  your_layout->addWidget(lblYourWordCaption, 1, 0);
  your_layout->addWidget(txtYourWord, 1, 1);
  your_layout->addWidget(cmdOK, 1, 2);
  your_layout->setColumnStretch(1, 1);
  your_frame->setFixedWidth(480);

  lblTimes = MakeLabel(this, "lblTimes", "何回までの何回目", label_font);
  lblTimes->setAlignment(Qt::AlignCenter);
  lblTimes->setMinimumWidth(170);
  cmdRule = MakeButton(this, "cmdRule", "ルール", button_font);
  cmdStart = MakeButton(this, "cmdStart", "はじめ", button_font);
  cmdEnd = MakeButton(this, "cmdEnd", "やめる", button_font);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblTimes);
  bottom->addStretch(1);
  bottom->addWidget(cmdRule);
  bottom->addWidget(cmdStart);
  bottom->addWidget(cmdEnd);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(22, 16, 22, 16);
  layout->setSpacing(6);
  layout->addWidget(lblTitle);
  layout->addSpacing(4);
  layout->addWidget(lblMyName);
  layout->addWidget(talk_frame);
  layout->addSpacing(8);
  layout->addWidget(lblYourName);
  layout->addWidget(your_frame);
  layout->addSpacing(8);
  layout->addLayout(bottom);

  shell::ApplyScreenLook(this);

  txtYourTalk->installEventFilter(this);
  txtYourWord->installEventFilter(this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { game_.PlayerTurn(); });
  connect(cmdStart, &QPushButton::clicked, this, [this] { game_.StartGame(); });
  connect(cmdRule, &QPushButton::clicked, this, [this] { OpenRules(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { Leave(); });
}

void ShiriScreen::ShowShiriHeadings() { game_.ShowShiriHeadings(); }

void ShiriScreen::OnLoad() { CentreOnScreen(); }

void ShiriScreen::OnActivate() {
  if (app_.flags.ShiriReady) return;
  app_.flags.ShiriReady = true;
  game_.Prepare();
}

void ShiriScreen::OnUnload() {
  // Closed with its own close control: prepared afresh when next opened.
  app_.flags.ShiriReady = false;
  ReturnToMenu();
}

bool ShiriScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == txtYourTalk) {
        game_.TakeReading();
        return true;
      }
      if (watched == txtYourWord) {
        game_.EnterInWord();
        return true;
      }
    }
  }
  return Screen::eventFilter(watched, event);
}

void ShiriScreen::ReturnToMenu() {
  if (app_.flags.ShuttingDown || !app_.screens) return;
  HideSameWord();
  if (!app_.screens->IsVisible("frmMenu")) app_.screens->Show("frmMenu");
}

void ShiriScreen::HideSameWord() {
  if (app_.screens && app_.screens->IsVisible("frmSameWord")) {
    app_.screens->Hide("frmSameWord");
  }
}

void ShiriScreen::OpenRules() {
  if (game_.GameRunning()) {
    const int answer = app_.services->MsgBox(
        RuleQuestion(), shell::kMbYesNo + shell::kMbQuestion);
    if (answer != shell::kIdYes) return;
    app_.flags.ShiriReady = false;
    hide();
    ReturnToMenu();
    if (app_.screens) app_.screens->Show("frmShiriRule");
    return;
  }
  if (app_.screens) app_.screens->Show("frmShiriRule");
  app_.flags.ShiriReady = false;
}

void ShiriScreen::Leave() {
  const bool running = game_.GameRunning();
  const int answer = app_.services->MsgBox(
      LeaveQuestion(running),
      (running ? shell::kMbYesNoCancel : shell::kMbYesNo) + shell::kMbQuestion);
  if (answer == shell::kIdYes) {
    app_.flags.ShiriReady = false;
    hide();
    ReturnToMenu();
  } else if (answer == shell::kIdNo) {
    game_.StartGame();
  } else {
    return;
  }
  HideSameWord();
}

QLineEdit* ShiriScreen::BoxOf(Box box) const {
  return box == Box::kYourTalk ? txtYourTalk : txtYourWord;
}

void ShiriScreen::SetTitle(const std::string& text) {
  lblTitle->setText(Q(text));
}
void ShiriScreen::SetMyName(const std::string& text) {
  lblMyName->setText(Q(text));
}
void ShiriScreen::SetYourName(const std::string& text) {
  lblYourName->setText(Q(text));
}
void ShiriScreen::SetTimes(const std::string& text) {
  lblTimes->setText(Q(text));
}
void ShiriScreen::SetTalk(int row, const std::string& text) {
  lblMyTalk[row]->setText(Q(text));
  lblMyTalk[row]->setToolTip(Q(text));
}
std::string ShiriScreen::BoxText(Box box) const {
  return BoxOf(box)->text().toStdString();
}
void ShiriScreen::SetBoxText(Box box, const std::string& text) {
  BoxOf(box)->setText(Q(text));
}
void ShiriScreen::SetBoxEnabled(Box box, bool enabled) {
  BoxOf(box)->setEnabled(enabled);
}
void ShiriScreen::SetBoxReadOnly(Box box, bool read_only) {
  BoxOf(box)->setReadOnly(read_only);
}
void ShiriScreen::SelectAll(Box box) { BoxOf(box)->selectAll(); }
void ShiriScreen::SetOkEnabled(bool enabled) { cmdOK->setEnabled(enabled); }
void ShiriScreen::SetStartEnabled(bool enabled) {
  cmdStart->setEnabled(enabled);
}

void ShiriScreen::SetFocus(Focus focus) {
  switch (focus) {
    case Focus::kYourTalk:
      txtYourTalk->setFocus();
      break;
    case Focus::kYourWord:
      txtYourWord->setFocus();
      break;
    case Focus::kOk:
      cmdOK->setFocus();
      break;
    case Focus::kStart:
      cmdStart->setFocus();
      break;
  }
}

void ShiriScreen::SetBusy(bool busy) { app_.services->SetBusy(busy); }
void ShiriScreen::Beep() { app_.services->Beep(); }

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(kShiriForm,
                   [](shell::AppContext& a) { return new ShiriScreen(a); });
  screens.Register(kShiriRuleForm,
                   [](shell::AppContext& a) { return new ShiriRuleScreen(a); });
  screens.Register(kShiriRuleFixForm, [](shell::AppContext& a) {
    return new ShiriRuleFixScreen(a);
  });
}

}  // namespace wadorimina::shiritori
