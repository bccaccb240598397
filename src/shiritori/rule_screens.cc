#include "shiritori/rule_screens.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "reading/kana.h"
#include "shell/look.h"
#include "store/settings.h"

namespace wadorimina::shiritori {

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

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {},
                  bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = shell::LabelFont();
  font.setBold(bold);
  label->setFont(font);
  return label;
}

QLabel* MakeTitle(QWidget* parent, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName("lblTitle");
  shell::MakeTitle(label);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  button->setFont(shell::ButtonFont());
  button->setMinimumWidth(88);
  return button;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  return box;
}

QLineEdit* MakeNumberBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFont(shell::LabelFont());
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setFixedWidth(88);
  // Digits only: an input method would hand over text the key filter never
  // sees, so it is off here.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  return box;
}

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

void SetCheckBit(QCheckBox* box, int bit) {
  box->setCheckState(bit == 1 ? Qt::Checked : Qt::Unchecked);
}

// The key code the digit filter sees for a typed character. Codes that do not
// fit a signed 16-bit number are no digits; they are given as the largest
// positive code so that the filter refuses them instead of passing them as
// negative control codes.
std::int16_t KeyCodeOf(char32_t c) {
  return c > 0x7FFF ? std::int16_t{0x7FFF} : static_cast<std::int16_t>(c);
}

}  // namespace

// ---------------------------------------------------------------------------

ShiriRuleScreen::ShiriRuleScreen(shell::AppContext& app)
    : Screen(app, kShiriRuleForm, "ワドリミナ　（しりとりルール）") {
  lblTitle = MakeTitle(this, "しりとりのルール");
  lblGuideFix = MakeLabel(this, "lblGuideFix",
                          "変えられないルール（はじめに見てね）→→→→");
  cmdFix = MakeButton(this, "cmdFix", "見る");
  lblCntCapital = MakeLabel(this, "lblCntCapital",
                            "言葉の文字数（０を指定すると，何文字でもよい）");
  txtCntCapital = MakeNumberBox(this, "txtCntCapital");
  chkSaki = MakeCheck(this, "chkSaki");
  lblSaki = MakeLabel(this, "lblSaki");
  lblMyName = MakeLabel(this, "lblMyName", {}, true);
  lblMyRuleCaption[0] =
      MakeLabel(this, "lblMyRuleCaption(0)",
                "二人あわせて何回続いたら降参するか　（１～1000)");
  txtLimit = MakeNumberBox(this, "txtLimit");
  chkSay_N = MakeCheck(this, "chkSay_N");
  lblMyRuleCaption[1] = MakeLabel(this, "lblMyRuleCaption(1)",
                                  "「ん」で終わる言葉を言うかもしれない");
  chkSayMoji = MakeCheck(this, "chkSayMoji");
  lblMyRuleCaption[2] =
      MakeLabel(this, "lblMyRuleCaption(2)",
                "決められた文字数以外の言葉を言うかもしれない");
  chkSaySame = MakeCheck(this, "chkSaySame");
  lblMyRuleCaption[3] = MakeLabel(this, "lblMyRuleCaption(3)",
                                  "同じ言葉を何回も言うかもしれない");
  chkForget = MakeCheck(this, "chkForget");
  lblMyRuleCaption[4] = MakeLabel(this, "lblMyRuleCaption(4)");
  chkNounOnly = MakeCheck(this, "chkNounOnly");
  lblMyRuleCaption[5] =
      MakeLabel(this, "lblMyRuleCaption(5)", "名詞しか言わない");
  cmdOK = MakeButton(this, "cmdOK", "決める");
  cmdEnd = MakeButton(this, "cmdEnd", "やめた");

  // Columns: an indent as wide as a check box (the computer's own rules sit
  // under their heading by that much), check box, label, number box, button.
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setContentsMargins(24, 16, 24, 20);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  int row = 0;
  grid->addWidget(lblTitle, row++, 0, 1, 5);
  grid->setRowMinimumHeight(row++, 4);
  grid->addWidget(lblGuideFix, row, 0, 1, 3);
  grid->addWidget(cmdFix, row++, 3);
  grid->addWidget(lblCntCapital, row, 0, 1, 3);
  grid->addWidget(txtCntCapital, row++, 3);
  grid->addWidget(chkSaki, row, 0);
  grid->addWidget(lblSaki, row++, 1, 1, 2);
  grid->setRowMinimumHeight(row++, 4);
  grid->addWidget(lblMyName, row++, 0, 1, 3);
  grid->addWidget(lblMyRuleCaption[0], row, 1, 1, 2);
  grid->addWidget(txtLimit, row++, 3);
  const std::array<QCheckBox*, 5> habits = {chkSay_N, chkSayMoji, chkSaySame,
                                            chkForget, chkNounOnly};
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(habits[i], row, 1);
    grid->addWidget(lblMyRuleCaption[i + 1], row++, 2);
  }
  grid->addWidget(cmdOK, row - 1, 3);
  grid->addWidget(cmdEnd, row - 1, 4);
  grid->setColumnMinimumWidth(4, 88);
  grid->setColumnStretch(2, 1);

  // A click on a check box's label ticks the box, as children expect.
  for (QLabel* label :
       {lblSaki, lblMyRuleCaption[1], lblMyRuleCaption[2], lblMyRuleCaption[3],
        lblMyRuleCaption[4], lblMyRuleCaption[5]}) {
    label->installEventFilter(this);
  }
  txtCntCapital->installEventFilter(this);
  txtLimit->installEventFilter(this);

  setTabOrder(cmdFix, txtCntCapital);
  setTabOrder(txtCntCapital, chkSaki);
  setTabOrder(chkSaki, txtLimit);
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

  // The labels that hold names are filled on activation; fill them now so
  // that the fixed size already fits typical names.
  LoadControls();
  shell::ApplyScreenLook(this);
  adjustSize();
}

void ShiriRuleScreen::OnLoad() { CentreOnScreen(); }

void ShiriRuleScreen::OnActivate() { LoadControls(); }

void ShiriRuleScreen::OnUnload() { ReturnToMenu(); }

void ShiriRuleScreen::LoadControls() {
  const RuleForm form = LoadRuleForm(app_.settings);
  lblMyName->setText(QString::fromStdString(form.MyNameHeading));
  txtCntCapital->setText(QString::fromStdString(form.CntCapital));
  SetCheckBit(chkSaki, form.Saki);
  lblSaki->setText(QString::fromStdString(form.SakiCaption));
  SetCheckBit(chkSaySame, form.SaySame);
  txtLimit->setText(QString::fromStdString(form.Limit));
  SetCheckBit(chkSay_N, form.Say_N);
  SetCheckBit(chkSayMoji, form.SayMoji);
  SetCheckBit(chkForget, form.Forget);
  lblMyRuleCaption[4]->setText(QString::fromStdString(form.ForgetCaption));
  SetCheckBit(chkNounOnly, form.NounOnly);
}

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
  return form;
}

void ShiriRuleScreen::cmdFix_Click() { app_.screens->Show(kShiriRuleFixForm); }

void ShiriRuleScreen::cmdOK_Click() {
  const RuleCheck check = TakeRuleForm(ReadControls(), app_.settings);
  if (check != RuleCheck::kOk) {
    app_.services->MsgBox(RuleCheckMessage(check), shell::kMbOk);
    (check == RuleCheck::kBadCntCapital ? txtCntCapital : txtLimit)
        ->setFocus(Qt::OtherFocusReason);
    return;
  }
  store::SaveSettings(app_.db(), app_.settings);
  if (app_.screens->IsVisible("frmShiri")) {
    QMetaObject::invokeMethod(app_.screens->Find("frmShiri"),
                              "ShowShiriHeadings");
  }
  ReturnToMenu();
  app_.screens->Hide(FormName());
}

void ShiriRuleScreen::cmdEnd_Click() {
  ReturnToMenu();
  app_.screens->Hide(FormName());
}

void ShiriRuleScreen::ReturnToMenu() {
  if (app_.flags.ShuttingDown) return;
  shell::ScreenRuntime& screens = *app_.screens;
  if (screens.IsVisible(kShiriRuleFixForm)) screens.Hide(kShiriRuleFixForm);
  if (!screens.IsVisible("frmMenu") && !screens.IsVisible("frmShiri")) {
    screens.Show("frmMenu");
  }
}

bool ShiriRuleScreen::NumberBoxKey(QLineEdit* box, char32_t c) {
  std::int16_t key_code = KeyCodeOf(c);
  const bool passed =
      reading::FilterDigitKey(key_code, [this] { app_.services->Beep(); });
  if (passed && key_code == 13) {
    (box == txtCntCapital ? static_cast<QWidget*>(chkSaki) : chkSay_N)
        ->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return passed && key_code != 0;
}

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
      for (char32_t c : text.toUcs4()) {
        if (!NumberBoxKey(box, c)) return true;
      }
      return false;
    }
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
    QCheckBox* box = nullptr;
    if (watched == lblSaki) box = chkSaki;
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
  lblTitle = MakeTitle(this, "変えられないしりとりのルール");
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(28, 16, 28, 20);
  layout->setSpacing(6);
  layout->addWidget(lblTitle);
  layout->addSpacing(10);
  for (int i = 0; i < 9; ++i) {
    const QByteArray name = "lblRule(" + QByteArray::number(i) + ")";
    lblRule[i] = MakeLabel(this, name.constData(), kFixedRuleLines[i]);
    layout->addWidget(lblRule[i]);
  }
  layout->addSpacing(10);
  cmdEnd = MakeButton(this, "cmdEnd", "もどる");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  connect(cmdEnd, &QPushButton::clicked, this,
          [this] { app_.screens->Hide(FormName()); });
  shell::ApplyScreenLook(this);
  adjustSize();
}

void ShiriRuleFixScreen::OnLoad() {
  // A quarter of the rule screen's width to the right of, and a sixth of its
  // height below, the place where the centred rule screen stands.
  const QWidget* rule = app_.screens->Find(kShiriRuleForm);
  if (!rule) rule = app_.screens->Load(kShiriRuleForm);
  const QRect area =
      (rule->screen() ? rule->screen() : QGuiApplication::primaryScreen())
          ->geometry();
  const int w = rule->width();
  const int h = rule->height();
  move(area.x() + (area.width() - w) / 2 + w / 4,
       area.y() + (area.height() - h) / 2 + h / 6);
}

}  // namespace wadorimina::shiritori
