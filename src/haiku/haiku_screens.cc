#include "haiku/haiku_screens.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "haiku/card_picture.h"
#include "haiku/note_screen.h"
#include "shell/kit.h"
#include "shell/store_failures.h"
#include "store/settings.h"

namespace wadorimina::haiku {

using shell::Indexed;
using shell::NewButton;
using shell::NewLabel;
using shell::Q;
using shell::S;

const char* const kEndQuestion =
    "え、もう終わり(;_;)\r本当に終わるなら「はい」\r"
    "「いいえ」で、またはじめるよ(^^)";
const std::array<const char*, 4> kGuidanceLines = {
    "注意（１）季語が登録されていないのに季語を指定する",
    "　　　　　と俳句を作成出来ません。",
    "　　（２）季語の登録が少ないのに季語を指定すると同",
    "　　　　　じ言葉ばかり使用してしまいます。",
};

namespace {

// Width of the columns in half-width cells: the longest message on the
// left, a long reading with its indent on the right.
constexpr int kWordCells = 44;
constexpr int kTalkCells = 30;
constexpr double kColumnPoints = 11.0;
constexpr int kButtonWidth = 96;
constexpr int kListWidth = 130;

QFont ColumnFont() {
  QFont font(QString::fromUtf8(kColumnFontFamily));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(kColumnPoints);
  return font;
}

}  // namespace

// --- frmHaiku ---

HaikuScreen::HaikuScreen(shell::AppContext& app)
    : Screen(app, kHaikuForm, Q("ワドリミナ　（はいく）")),
      composer_(app, *this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 14, 18, 14);
  layout->setSpacing(10);

  lblTitle = shell::NewTitle(this, Q("俳句（川柳）"));
  layout->addWidget(lblTitle);

  // The poem sits on a sheet of paper.
  QFrame* sheet = shell::NewSheet(this, "fraSheet");
  auto* rows = new QGridLayout(sheet);
  rows->setContentsMargins(16, 10, 16, 10);
  rows->setHorizontalSpacing(18);
  rows->setVerticalSpacing(2);
  const QFont font = ColumnFont();
  const QFontMetrics metrics(font);
  const int cell = metrics.horizontalAdvance(QLatin1Char(' '));
  for (int i = 0; i < kRowCount; ++i) {
    lblMyWord[i] = NewLabel(sheet, Indexed("lblMyWord", i), {});
    lblMyTalk[i] = NewLabel(sheet, Indexed("lblMyTalk", i), {});
    for (QLabel* label : {lblMyWord[i], lblMyTalk[i]}) {
      label->setFont(font);
      label->setFixedHeight(metrics.height() + 6);
    }
    lblMyWord[i]->setFixedWidth(cell * kWordCells);
    lblMyTalk[i]->setFixedWidth(cell * kTalkCells);
    shell::SetInk(lblMyTalk[i], shell::kQuietInk);
    rows->addWidget(lblMyWord[i], i, 0);
    rows->addWidget(lblMyTalk[i], i, 1);
  }
  layout->addWidget(sheet);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  cmdRule = NewButton(this, "cmdRule", Q("ルール"), kButtonWidth);
  cmdStart = NewButton(this, "cmdStart", Q("はいく"), kButtonWidth);
  cmdNote = NewButton(this, "cmdNote", Q("ノート"), kButtonWidth);
  cmdCard = NewButton(this, "cmdCard", Q("カード"), kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("やめる"), kButtonWidth);
  cmdCard->setEnabled(false);  // until a poem is composed
  buttons->addWidget(cmdRule);
  buttons->addStretch(1);
  buttons->addWidget(cmdStart);
  buttons->addWidget(cmdNote);
  buttons->addWidget(cmdCard);
  buttons->addStretch(1);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  // A child's first key press should compose, not open the rules.
  cmdStart->setFocus();
  connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
  connect(cmdRule, &QPushButton::clicked, this, [this] { cmdRule_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  connect(cmdNote, &QPushButton::clicked, this, [this] { cmdNote_Click(); });
  connect(cmdCard, &QPushButton::clicked, this, [this] { cmdCard_Click(); });
  setTabOrder(cmdRule, cmdStart);
  setTabOrder(cmdStart, cmdNote);
  setTabOrder(cmdNote, cmdCard);
  setTabOrder(cmdCard, cmdEnd);
  SetLeaveButton(cmdEnd);

  shell::ApplyScreenLook(this);
  adjustSize();
}

void HaikuScreen::SetTitle(const std::string& title) {
  lblTitle->setText(Q(title));
}

void HaikuScreen::SetRow(int row, const std::string& word,
                         const std::string& talk) {
  lblMyWord[row]->setText(Q(word));
  lblMyTalk[row]->setText(Q(talk));
}

void HaikuScreen::FocusStart() { cmdStart->setFocus(); }

void HaikuScreen::OnLoad() { CentreOnScreen(); }

void HaikuScreen::OnActivate() {
  if (app_.flags.HaikuReady) return;
  app_.flags.HaikuReady = true;
  told_notebook_failed_ = false;
  composer_.StartHaikuScreen();
  // A fresh start: the child's first key composes.
  cmdStart->setFocus();
}

void HaikuScreen::OnUnload() {
  // Closed with its window's control it greets afresh next time, as after
  // the Yes of やめる.
  app_.flags.HaikuReady = false;
  ReturnToMenu();
}

void HaikuScreen::cmdStart_Click() { ComposeWithBusyPointer(); }

void HaikuScreen::cmdRule_Click() { app_.screens->Show(kHaikuRuleForm); }

void HaikuScreen::cmdEnd_Click() {
  const int answer =
      app_.services->MsgBox(kEndQuestion, shell::kMbYesNo + shell::kMbQuestion);
  if (answer == shell::kIdYes) {
    app_.flags.HaikuReady = false;
    ReturnToMenu();
    hide();
  } else {
    ComposeWithBusyPointer();
  }
}

void HaikuScreen::ComposeWithBusyPointer() {
  shell::BusyPointer busy(*app_.services);
  const bool composed =
      shell::GuardStore(app_, "俳句の言葉を読めませんでした。",
                        [this] { composer_.ComposeHaiku(); });
  // A failed composition has no poem either, so カード goes off as well.
  const auto& poem = composer_.KeptPoem();
  cmdCard->setEnabled(poem.has_value());
  if (!composed || !poem) return;
  // The poem is already shown and on the clipboard: a notebook that cannot
  // be written loses only its copy.
  if (!AppendToNotebook(NotebookPath(app_.data.DataFilePath), *poem) &&
      !told_notebook_failed_) {
    told_notebook_failed_ = true;
    composer_.ShowLine(kNotebookFailedLine);
  }
}

void HaikuScreen::cmdNote_Click() { app_.screens->Show(kHaikuNoteForm); }

void HaikuScreen::cmdCard_Click() {
  const auto& poem = composer_.KeptPoem();
  if (!poem) return;
  shell::FileDialogRequest request;
  request.title = kCardDialogTitle;
  request.initial_name = kCardFileName;
  request.filters = {{"PNG画像 (*.png)", "*.png"}};
  request.confirm_overwrite = true;
  const std::optional<std::string> path =
      app_.services->SaveFileDialog(request);
  if (!path) return;
  bool saved;
  {
    shell::BusyPointer busy(*app_.services);
    saved = SaveCardPng(*poem, *path);
  }
  app_.services->MsgBox(
      (saved ? kCardSaved : kCardNotSaved) + std::string("\r") + *path,
      shell::kMbOk);
}

void HaikuScreen::ReturnToMenu() { ShowMenuAgain(); }

// --- frmHaikuRule ---

HaikuRuleScreen::HaikuRuleScreen(shell::AppContext& app)
    : Screen(app, kHaikuRuleForm, Q("ワドリミナ　（俳句のルール）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 14, 20, 14);
  layout->setSpacing(12);

  lblTitle = shell::NewTitle(this, Q("はいくの作り方"));
  layout->addWidget(lblTitle);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  struct Row {
    const char* label_name;
    const char* label;
    List* method;
    const char* method_name;
    const char* kigo_label_name;
    List* kigo;
    const char* kigo_name;
  };
  const Row rows[] = {
      {"lblMae", "最初の５文字", &cmbMae, "cmbMae", "lblMaeKigo", &cmbMaeKigo,
       "cmbMaeKigo"},
      {"lblNaka(0)", "中央の７文字", &cmbNaka, "cmbNaka", "lblNakaKigo",
       &cmbNakaKigo, "cmbNakaKigo"},
      {"lblAto", "最後の５文字", &cmbAto, "cmbAto", "lblAtoKigo", &cmbAtoKigo,
       "cmbAtoKigo"},
  };
  int r = 0;
  for (const Row& row : rows) {
    QLabel* label = NewLabel(this, row.label_name, Q(row.label));
    grid->addWidget(label, r, 0);
    row.method->box = shell::NewList(this, row.method_name, label);
    row.method->box->setMinimumWidth(kListWidth);
    grid->addWidget(row.method->box, r, 1);
    QLabel* kigo = NewLabel(this, row.kigo_label_name, Q("季語"));
    kigo->setContentsMargins(12, 0, 0, 0);
    grid->addWidget(kigo, r, 2);
    row.kigo->box = shell::NewList(this, row.kigo_name, kigo);
    row.kigo->box->setMinimumWidth(kListWidth);
    grid->addWidget(row.kigo->box, r, 3);
    ++r;
  }
  layout->addLayout(grid);

  auto* guidance = new QVBoxLayout;
  guidance->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    lblGuidance[i] =
        NewLabel(this, Indexed("lblGuidance", i), Q(kGuidanceLines[i]));
    guidance->addWidget(lblGuidance[i]);
  }
  layout->addLayout(guidance);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  buttons->addStretch(1);
  cmdOK = NewButton(this, "cmdOK", Q("決める"), kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("やめた"), kButtonWidth);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);

  shell::ApplyScreenLook(this);
  adjustSize();
}

void HaikuRuleScreen::OnLoad() {
  CentreOnScreen();
  const std::pair<List*, store::ListTable> sources[] = {
      {&cmbMae, store::ListTable::kHaikuMethods1},
      {&cmbNaka, store::ListTable::kHaikuMethods2},
      {&cmbAto, store::ListTable::kHaikuMethods3},
      {&cmbMaeKigo, store::ListTable::kSeasonChoices},
      {&cmbNakaKigo, store::ListTable::kSeasonChoices},
      {&cmbAtoKigo, store::ListTable::kSeasonChoices},
  };
  for (auto [list, table] : sources) {
    list->rows.clear();
    for (const store::Text& row : app_.db().ReadList(table)) {
      list->rows.push_back(Q(row.value_or("")));
    }
  }
}

std::array<std::pair<HaikuRuleScreen::List*, std::string MethodForm::*>, 6>
HaikuRuleScreen::Fields() {
  return {{{&cmbMae, &MethodForm::HaikuMae},
           {&cmbNaka, &MethodForm::HaikuNaka},
           {&cmbAto, &MethodForm::HaikuAto},
           {&cmbMaeKigo, &MethodForm::MaeKigo},
           {&cmbNakaKigo, &MethodForm::NakaKigo},
           {&cmbAtoKigo, &MethodForm::AtoKigo}}};
}

void HaikuRuleScreen::OnActivate() {
  const MethodForm form = LoadMethodForm(app_.settings);
  for (auto [list, field] : Fields()) {
    shell::OfferRowsAndSelect(list->box, list->rows, Q(form.*field));
  }
}

void HaikuRuleScreen::OnUnload() { ReturnToMenu(); }

MethodForm HaikuRuleScreen::ReadLists() {
  MethodForm form;
  for (auto [list, field] : Fields()) form.*field = S(list->box->currentText());
  return form;
}

void HaikuRuleScreen::cmdOK_Click() {
  const MethodForm form = ReadLists();
  if (NamesSeasonWordsTwice(form)) {
    const int answer = app_.services->MsgBox(
        kTwoSeasonWordsWarning, shell::kMbOkCancel + shell::kMbQuestion);
    if (answer != shell::kIdOk) return;
  }
  store::Settings& s = app_.settings;
  const store::Settings before = s;
  TakeMethodForm(form, s);
  if (auto failure = store::SaveSettings(app_.db(), s)) {
    s = before;
    shell::ReportStoreFailure(app_, shell::kSettingsNotSaved, *failure);
    return;
  }
  if (app_.screens->IsVisible(kHaikuForm)) {
    static_cast<HaikuScreen*>(app_.screens->Find(kHaikuForm))->ShowHaikuTitle();
  }
  app_.flags.HaikuReady = false;
  ReturnToMenu();
  hide();
}

void HaikuRuleScreen::cmdEnd_Click() {
  ReturnToMenu();
  hide();
}

void HaikuRuleScreen::ReturnToMenu() { ShowMenuAgain({}, kHaikuForm); }

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(kHaikuForm,
                   [](shell::AppContext& a) { return new HaikuScreen(a); });
  screens.Register(kHaikuRuleForm,
                   [](shell::AppContext& a) { return new HaikuRuleScreen(a); });
  screens.Register(kHaikuNoteForm,
                   [](shell::AppContext& a) { return new NoteScreen(a); });
}

}  // namespace wadorimina::haiku
