/*
 * Builds the screen that edits the shiritori rules and the one that lists the fixed rules. Values
 * travel in a RuleForm: LoadControls copies the settings into the widgets at construction and on
 * activation, and 決める sends ReadControls through TakeRuleForm back into the settings and then
 * saves them. The event filter stands between the user and the widgets, judging what is typed into
 * the number boxes and turning a click on a caption into a tick. The fixed-rule screen takes its
 * position from the size of the rule screen, which it loads when there is none yet.
 */
#include "shiritori/rule_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "reading/kana.h"
#include "shell/kit.h"
#include "shell/store_failures.h"
#include "shiritori/shiri_screen.h"
#include "store/settings.h"

namespace wadorimina::shiritori {

using shell::NewButton;
using shell::NewCheck;
using shell::NewLabel;
using shell::Q;

// Lines that begin with wide blanks continue the rule above them. The count is written out here,
// in the header, in lblRule and in the loop that makes the labels, so a line added or removed
// changes all four; with too few strings the rest of the array would be null pointers.
const std::array<const char*, 9> kFixedRuleLines = {
    "１．相手の言った言葉の最後の文字が最初についた言葉を言う",
    "　（１）最後が「ー」のときはその前の文字",
    "　　　　（例）ギター　のときは「た」",
    "　（２）最後が「ゃ」など小さい文字のときは，大きくする",
    "　　　　（例）いしゃ　のときは「や」",
    "２．最後に「ん」のつく言葉を言うと負け",
    "３．前に一度どちらかが言った言葉を言うと負け",
    "　　　読みが同じでも違う言葉ならよい",
    "４．文字数指定のときはその文字数以外の言葉を言うと負け",
};

namespace {

// As wide as a button, so that the boxes line up with cmdFix, which shares their grid column.
QLineEdit* NewNumberBox(QWidget* parent, const char* name, QLabel* caption) {
  QLineEdit* box = shell::NewBox(parent, name, caption);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setFixedWidth(shell::kButtonWidth);
  // Digits only: an input method would hand over text the key filter never
  // sees, so it is off here.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  return box;
}

// Gives 1 for ticked, 0 for unticked and 2 for the partial state, the numbers RuleForm carries.
int CheckBit(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    case Qt::Unchecked:
      break;
  }
  return 0;
}

// Ticks the box for 1 and clears it for any other number.
void SetCheckBit(QCheckBox* box, int bit) {
  box->setCheckState(bit == 1 ? Qt::Checked : Qt::Unchecked);
}

// The key code the digit filter sees for a typed character. Codes that do not
// fit a signed 16-bit number are no digits; they are given as the largest
// positive code so that the filter refuses them instead of passing them as
// negative control codes.
std::int16_t KeyCodeOf(char32_t c) {
  // A plain 5 stays 53, while the full-width ５ (U+FF15, 65301) becomes 32767; a bare cast would
  // make it -235.
  return c > 0x7FFF ? std::int16_t{0x7FFF} : static_cast<std::int16_t>(c);
}

}  // namespace

// ---------------------------------------------------------------------------

ShiriRuleScreen::ShiriRuleScreen(shell::AppContext& app)
    : Screen(app, kShiriRuleForm, "ワドリミナ　（しりとりルール）") {
  lblTitle = shell::NewTitle(this, Q("しりとりのルール"));
  lblGuideFix = NewLabel(this, "lblGuideFix",
                         Q("変えられないルール（はじめに見てね）→→→→"));
  cmdFix = NewButton(this, "cmdFix", Q("見る"), shell::kButtonWidth);
  lblCntCapital = NewLabel(this, "lblCntCapital",
                           Q("言葉の文字数（０を指定すると，何文字でもよい）"));
  txtCntCapital = NewNumberBox(this, "txtCntCapital", lblCntCapital);
  // Empty until LoadControls, since the caption holds a name from the settings.
  lblSaki = NewLabel(this, "lblSaki");
  // Named in LoadControls: see there.
  chkSaki = NewCheck(this, "chkSaki", nullptr);
  lblEdeKotaeru = NewLabel(this, "lblEdeKotaeru",
                           Q("えでこたえる（絵のカードをえらんで言う）"));
  chkEdeKotaeru = NewCheck(this, "chkEdeKotaeru", lblEdeKotaeru);
  lblMyName = NewLabel(this, "lblMyName", {}, true);
  lblTsuyosa = NewLabel(this, "lblTsuyosa", Q("つよさ"));
  cmbTsuyosa = shell::NewList(this, "cmbTsuyosa", lblTsuyosa);
  // The rows follow kStrengths because ReadControls uses the row number as an index into that
  // array.
  for (store::Strength strength : kStrengths) {
    cmbTsuyosa->addItem(Q(std::string(store::StrengthText(strength))));
  }
  // Caption 0 belongs to the number box and captions 1 to 5 to the check boxes; the layout loop
  // below counts on this. The range in the text repeats kMinLimit and kMaxLimit and must be edited
  // with them.
  lblMyRuleCaption[0] =
      NewLabel(this, "lblMyRuleCaption(0)",
               Q("二人あわせて何回続いたら降参するか　（１～1000)"));
  txtLimit = NewNumberBox(this, "txtLimit", lblMyRuleCaption[0]);
  lblMyRuleCaption[1] = NewLabel(this, "lblMyRuleCaption(1)",
                                 Q("「ん」で終わる言葉を言うかもしれない"));
  chkSay_N = NewCheck(this, "chkSay_N", lblMyRuleCaption[1]);
  lblMyRuleCaption[2] =
      NewLabel(this, "lblMyRuleCaption(2)",
               Q("決められた文字数以外の言葉を言うかもしれない"));
  chkSayMoji = NewCheck(this, "chkSayMoji", lblMyRuleCaption[2]);
  lblMyRuleCaption[3] = NewLabel(this, "lblMyRuleCaption(3)",
                                 Q("同じ言葉を何回も言うかもしれない"));
  chkSaySame = NewCheck(this, "chkSaySame", lblMyRuleCaption[3]);
  lblMyRuleCaption[4] = NewLabel(this, "lblMyRuleCaption(4)");
  chkForget = NewCheck(this, "chkForget", nullptr);
  lblMyRuleCaption[5] =
      NewLabel(this, "lblMyRuleCaption(5)", Q("名詞しか言わない"));
  chkNounOnly = NewCheck(this, "chkNounOnly", lblMyRuleCaption[5]);
  cmdOK = NewButton(this, "cmdOK", Q("決める"), shell::kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("やめた"), shell::kButtonWidth);

  // Columns: an indent as wide as a check box (the computer's own rules sit
  // under their heading by that much), check box, label, number box, button.
  auto* grid = new QGridLayout(this);
  // The window keeps to the size its contents ask for, so a longer name set by LoadControls also
  // resizes it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setContentsMargins(shell::kScreenMargins);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  // A call with row++ closes its row; one with plain row shares the row with the call after it.
  int row = 0;
  grid->addWidget(lblTitle, row++, 0, 1, 5);
  // An empty row, used as a gap.
  grid->setRowMinimumHeight(row++, 4);
  grid->addWidget(lblGuideFix, row, 0, 1, 3);
  grid->addWidget(cmdFix, row++, 3);
  grid->addWidget(lblCntCapital, row, 0, 1, 3);
  grid->addWidget(txtCntCapital, row++, 3);
  grid->addWidget(chkSaki, row, 0);
  grid->addWidget(lblSaki, row++, 1, 1, 2);
  grid->addWidget(chkEdeKotaeru, row, 0);
  grid->addWidget(lblEdeKotaeru, row++, 1, 1, 2);
  grid->setRowMinimumHeight(row++, 4);
  grid->addWidget(lblMyName, row++, 0, 1, 3);
  grid->addWidget(lblTsuyosa, row, 1, 1, 2);
  grid->addWidget(cmbTsuyosa, row++, 3);
  grid->addWidget(lblMyRuleCaption[0], row, 1, 1, 2);
  grid->addWidget(txtLimit, row++, 3);
  // The order must match captions 1 to 5, since habits[i] is laid beside lblMyRuleCaption[i + 1].
  // Swapping two boxes here would put them beside each other's text, while a click on the text
  // still ticked the old box.
  const std::array<QCheckBox*, 5> habits = {chkSay_N, chkSayMoji, chkSaySame,
                                            chkForget, chkNounOnly};
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(habits[i], row, 1);
    grid->addWidget(lblMyRuleCaption[i + 1], row++, 2);
  }
  // After the loop row is one past the last habit, 15, so both buttons share row 14 with
  // chkNounOnly.
  grid->addWidget(cmdOK, row - 1, 3);
  grid->addWidget(cmdEnd, row - 1, 4);
  grid->setColumnMinimumWidth(4, shell::kButtonWidth);
  grid->setColumnStretch(2, 1);

  // A click on a check box's label ticks the box, as children expect.
  for (QLabel* label :
       {lblSaki, lblEdeKotaeru, lblMyRuleCaption[1], lblMyRuleCaption[2],
        lblMyRuleCaption[3], lblMyRuleCaption[4], lblMyRuleCaption[5]}) {
    label->installEventFilter(this);
  }
  txtCntCapital->installEventFilter(this);
  txtLimit->installEventFilter(this);

  // Each call places its second widget right after its first, so the calls form one chain from top
  // to bottom. A new control has to be linked to both its neighbours.
  setTabOrder(cmdFix, txtCntCapital);
  setTabOrder(txtCntCapital, chkSaki);
  setTabOrder(chkSaki, chkEdeKotaeru);
  setTabOrder(chkEdeKotaeru, cmbTsuyosa);
  setTabOrder(cmbTsuyosa, txtLimit);
  setTabOrder(txtLimit, chkSay_N);
  setTabOrder(chkSay_N, chkSayMoji);
  setTabOrder(chkSayMoji, chkSaySame);
  setTabOrder(chkSaySame, chkForget);
  setTabOrder(chkForget, chkNounOnly);
  setTabOrder(chkNounOnly, cmdOK);
  setTabOrder(cmdOK, cmdEnd);

  connect(cmdFix, &QPushButton::clicked, this, [this] { cmdFix_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);

  // The labels that hold names are filled on activation; fill them now so
  // that the fixed size already fits typical names.
  LoadControls();
  shell::ApplyScreenLook(this);
  // Comes after the captions are filled, because the size is worked out from them.
  adjustSize();
}

void ShiriRuleScreen::OnLoad() { CentreOnScreen(); }

// The settings overwrite the controls here, so edits not yet confirmed with 決める give way to the
// stored rules.
void ShiriRuleScreen::OnActivate() { LoadControls(); }

void ShiriRuleScreen::OnUnload() { ReturnToMenu(); }

void ShiriRuleScreen::LoadControls() {
  const RuleForm form = LoadRuleForm(app_.settings);
  lblMyName->setText(Q(form.MyNameHeading));
  txtCntCapital->setText(Q(form.CntCapital));
  SetCheckBit(chkSaki, form.Saki);
  lblSaki->setText(Q(form.SakiCaption));
  SetCheckBit(chkSaySame, form.SaySame);
  txtLimit->setText(Q(form.Limit));
  SetCheckBit(chkSay_N, form.Say_N);
  SetCheckBit(chkSayMoji, form.SayMoji);
  SetCheckBit(chkForget, form.Forget);
  lblMyRuleCaption[4]->setText(Q(form.ForgetCaption));
  SetCheckBit(chkNounOnly, form.NounOnly);
  SetCheckBit(chkEdeKotaeru, form.EdeKotaeru);
  // The enum value serves as the row number, so the values of store::Strength have to run from 0
  // in the order of kStrengths.
  cmbTsuyosa->setCurrentIndex(static_cast<int>(form.Tsuyosa));
  // These captions hold the players' names: as buddies they would take an &
  // in a name for a mnemonic, so their boxes carry the text as their name.
  chkSaki->setAccessibleName(lblSaki->text());
  chkForget->setAccessibleName(lblMyRuleCaption[4]->text());
}

// Copies the controls as they stand, with the numbers still unchecked text. The three caption
// fields stay empty, which does no harm because TakeRuleForm does not read them.
RuleForm ShiriRuleScreen::ReadControls() const {
  RuleForm form;
  form.CntCapital = txtCntCapital->text().toStdString();
  form.Limit = txtLimit->text().toStdString();
  form.Saki = CheckBit(chkSaki);
  form.SaySame = CheckBit(chkSaySame);
  form.Say_N = CheckBit(chkSay_N);
  form.SayMoji = CheckBit(chkSayMoji);
  form.Forget = CheckBit(chkForget);
  form.NounOnly = CheckBit(chkNounOnly);
  form.EdeKotaeru = CheckBit(chkEdeKotaeru);
  // A combo box with no row selected reports -1; that is read as row 0, the weakest strength.
  form.Tsuyosa = kStrengths[std::max(0, cmbTsuyosa->currentIndex())];
  return form;
}

void ShiriRuleScreen::cmdFix_Click() { app_.screens->Show(kShiriRuleFixForm); }

void ShiriRuleScreen::cmdOK_Click() {
  // Copied before TakeRuleForm writes into the live settings, so that the save step is handed the
  // values from before the edit.
  const store::Settings before = app_.settings;
  const RuleCheck check = TakeRuleForm(ReadControls(), app_.settings);
  // A refused form has changed nothing in the settings. The screen stays open with the text as
  // typed, and the focus goes to the box that was refused.
  if (check != RuleCheck::kOk) {
    app_.services->MsgBox(RuleCheckMessage(check), shell::kMbOk);
    (check == RuleCheck::kBadCntCapital ? txtCntCapital : txtLimit)
        ->setFocus(Qt::OtherFocusReason);
    return;
  }
  // When saving fails the screen stays open too, and the game's headings are not redrawn.
  if (!shell::SaveSettingsOrTell(app_, before)) return;
  // The cast gives null when there is no game screen, so only a visible one has its headings
  // redrawn from the new rules.
  if (auto* shiri = qobject_cast<ShiriScreen*>(app_.screens->Find(kShiriForm));
      shiri && shiri->isVisible()) {
    shiri->ShowShiriHeadings();
  }
  ReturnToMenu();
  app_.screens->Hide(FormName());
}

// The controls are not read, so whatever was changed in them is dropped.
void ShiriRuleScreen::cmdEnd_Click() {
  ReturnToMenu();
  app_.screens->Hide(FormName());
}

// 決める, やめた and OnUnload share this step, so what happens on the way back to the menu is set in one
// place.
void ShiriRuleScreen::ReturnToMenu() {
  ShowMenuAgain({kShiriRuleFixForm}, kShiriForm);
}

bool ShiriRuleScreen::NumberBoxKey(QLineEdit* box, char32_t c) {
  std::int16_t key_code = KeyCodeOf(c);
  const bool passed =
      reading::FilterDigitKey(key_code, [this] { app_.services->Beep(); });
  // 13 is the carriage return that Enter types. It moves the focus to the control after the box in
  // the tab order and is then cancelled, so that the line edit does not handle it as well.
  if (passed && key_code == 13) {
    (box == txtCntCapital ? static_cast<QWidget*>(chkSaki) : chkSay_N)
        ->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return passed && key_code != 0;
}

// Returning true swallows the event. Events of the number boxes are settled in the first part and
// do not go on to Screen; the captions are handled below it.
bool ShiriRuleScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtCntCapital || watched == txtLimit) {
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
      // Only keys that type a character reach the filter; arrows, Delete and
      // the like carry no text and pass untouched.
      const auto* key = static_cast<QKeyEvent*>(event);
      // Shortcuts such as Ctrl+V are no typed characters; what they paste is
      // checked by 決める.
      if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
      }
      const QString text = key->text();
      if (text.isEmpty()) return false;
      // Whole code points are judged, not UTF-16 halves, and one cancelled character cancels the
      // key press.
      for (char32_t c : text.toUcs4()) {
        if (!NumberBoxKey(box, c)) return true;
      }
      return false;
    }
    // Text still being composed has an empty commit string and passes; in committed text one
    // refused character stops the whole of it.
    if (event->type() == QEvent::InputMethod) {
      const QString text =
          static_cast<QInputMethodEvent*>(event)->commitString();
      for (char32_t c : text.toUcs4()) {
        if (!NumberBoxKey(box, c)) return true;
      }
      return false;
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Caption 0 is missing because it names a number box. For the others, true keeps the label
    // from handling the release after the box has been toggled.
    QCheckBox* box = nullptr;
    if (watched == lblSaki) box = chkSaki;
    if (watched == lblEdeKotaeru) box = chkEdeKotaeru;
    if (watched == lblMyRuleCaption[1]) box = chkSay_N;
    if (watched == lblMyRuleCaption[2]) box = chkSayMoji;
    if (watched == lblMyRuleCaption[3]) box = chkSaySame;
    if (watched == lblMyRuleCaption[4]) box = chkForget;
    if (watched == lblMyRuleCaption[5]) box = chkNounOnly;
    if (box) {
      box->setFocus(Qt::MouseFocusReason);
      box->toggle();
      return true;
    }
  }
  return Screen::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

ShiriRuleFixScreen::ShiriRuleFixScreen(shell::AppContext& app)
    : Screen(app, kShiriRuleFixForm, "ワドリミナ　（しりとり固定ルール）") {
  lblTitle = shell::NewTitle(this, Q("変えられないしりとりのルール"));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(shell::kScreenMargins);
  layout->setSpacing(6);
  layout->addWidget(lblTitle);
  layout->addSpacing(10);
  for (int i = 0; i < 9; ++i) {
    lblRule[i] =
        NewLabel(this, shell::Indexed("lblRule", i), Q(kFixedRuleLines[i]));
    layout->addWidget(lblRule[i]);
  }
  layout->addSpacing(10);
  cmdEnd = NewButton(this, "cmdEnd", Q("もどる"), shell::kButtonWidth);
  auto* buttons = new QHBoxLayout;
  // The stretch takes up the free width and pushes the button to the right edge.
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);
  shell::ApplyScreenLook(this);
  adjustSize();
}

// Hides this screen alone and, unlike the rule screen's buttons, does not call for the menu.
void ShiriRuleFixScreen::cmdEnd_Click() { app_.screens->Hide(FormName()); }

void ShiriRuleFixScreen::OnLoad() {
  // A quarter of the rule screen's width to the right of, and a sixth of its
  // height below, the place where the centred rule screen stands.
  shell::Screen* rule = app_.screens->Find(kShiriRuleForm);
  // Loaded if need be, because its width and height are used below.
  if (!rule) rule = app_.screens->Load(kShiriRuleForm);
  const std::optional<QRect> area = rule->ScreenArea();
  // Without a known screen area the window is not moved.
  if (!area) return;
  const int w = rule->width();
  const int h = rule->height();
  // With an area of 1920 by 1080 at the origin and a rule screen of 600 by 480, x is 660 + 150 =
  // 810 and y is 300 + 80 = 380.
  move(area->x() + (area->width() - w) / 2 + w / 4,
       area->y() + (area->height() - h) / 2 + h / 6);
}

}  // namespace wadorimina::shiritori
