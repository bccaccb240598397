/*
 * Lets the user choose how each of the three segments is made and which season word it takes, and
 * carries those choices to and from the settings. OnLoad keeps the rows of the data file in each
 * List, OnActivate offers them with the settings' values selected, and cmdOK_Click reads the boxes
 * back, saves them and makes the haiku screen start afresh. Fields() pairs the boxes with the
 * form's fields for both directions. Until 決める is accepted, the settings stay as they were.
 */
#include "haiku/haiku_rule_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "haiku/haiku_screen.h"
#include "shell/kit.h"
#include "shell/store_failures.h"
#include "store/settings.h"

namespace wadorimina::haiku {

using shell::Indexed;
using shell::NewButton;
using shell::NewLabel;
using shell::Q;
using shell::S;

const std::array<const char*, 4> kGuidanceLines = {
    "注意（１）季語が登録されていないのに季語を指定する",
    "　　　　　と俳句を作成出来ません。",
    "　　（２）季語の登録が少ないのに季語を指定すると同",
    "　　　　　じ言葉ばかり使用してしまいます。",
};

namespace {

constexpr int kListWidth = 130;

}  // namespace

HaikuRuleScreen::HaikuRuleScreen(shell::AppContext& app)
    : Screen(app, kHaikuRuleForm, Q("ワドリミナ　（俳句のルール）")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(shell::kScreenMargins);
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
  // The List pointers let the loop below store each new box in its member, where OnLoad,
  // OnActivate and ReadLists find it later.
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
  // The 4 is also the size of lblGuidance and of kGuidanceLines; another guidance line means
  // changing all three.
  for (int i = 0; i < 4; ++i) {
    lblGuidance[i] =
        NewLabel(this, Indexed("lblGuidance", i), Q(kGuidanceLines[i]));
    guidance->addWidget(lblGuidance[i]);
  }
  layout->addLayout(guidance);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(shell::kButtonGap);
  buttons->addStretch(1);
  cmdOK = NewButton(this, "cmdOK", Q("決める"), shell::kButtonWidth);
  cmdEnd = NewButton(this, "cmdEnd", Q("やめた"), shell::kButtonWidth);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdEnd);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  SetLeaveButton(cmdEnd);

  shell::ApplyScreenLook(this);
  adjustSize();
}

// Only collects the rows; the boxes are filled from them in OnActivate. The three season lists
// read the same table, so each keeps its own copy.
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
    // Without this a second load would append every row again.
    list->rows.clear();
    for (const store::Text& row : app_.db().ReadList(table)) {
      // A Null row stays in the list as an empty entry, so the rows keep the positions they have
      // in the data file.
      list->rows.push_back(Q(row.value_or("")));
    }
  }
}

// The second half of each pair is a pointer to a MethodForm member, so form.*field can be read in
// OnActivate and written in ReadLists. A list left out here would be neither selected nor saved.
std::array<std::pair<HaikuRuleScreen::List*, std::string MethodForm::*>, 6>
HaikuRuleScreen::Fields() {
  return {{{&cmbMae, &MethodForm::HaikuMae},
           {&cmbNaka, &MethodForm::HaikuNaka},
           {&cmbAto, &MethodForm::HaikuAto},
           {&cmbMaeKigo, &MethodForm::MaeKigo},
           {&cmbNakaKigo, &MethodForm::NakaKigo},
           {&cmbAtoKigo, &MethodForm::AtoKigo}}};
}

// Starts from the settings and not from what the boxes last showed, so choices abandoned with やめた
// are not offered as if they had been kept.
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
  // Two named season words count as 2 and bring up the question; a single one gives -1 or 1 and is
  // saved without asking. Any answer but OK leaves the screen open with its choices untouched.
  if (NamesSeasonWordsTwice(form)) {
    const int answer = app_.services->MsgBox(
        kTwoSeasonWordsWarning, shell::kMbOkCancel + shell::kMbQuestion);
    if (answer != shell::kIdOk) return;
  }
  store::Settings& s = app_.settings;
  // Has to be copied before TakeMethodForm overwrites the settings, since SaveSettingsOrTell is
  // given the former values. When saving fails the screen stays open.
  const store::Settings before = s;
  TakeMethodForm(form, s);
  if (!shell::SaveSettingsOrTell(app_, before)) return;
  // The cast gives null when there is no haiku screen yet, and then there is nothing to refresh.
  // Otherwise a visible title is redrawn at once, and PrepareAgain comes before ReturnToMenu so
  // that the next activation already greets afresh.
  if (auto* haiku =
          qobject_cast<HaikuScreen*>(app_.screens->Find(kHaikuForm))) {
    if (haiku->isVisible()) haiku->ShowHaikuTitle();
    haiku->PrepareAgain();
  }
  ReturnToMenu();
  hide();
}

// Leaves without reading the boxes, so the settings keep their values.
void HaikuRuleScreen::cmdEnd_Click() {
  ReturnToMenu();
  hide();
}

void HaikuRuleScreen::ReturnToMenu() { ShowMenuAgain({}, kHaikuForm); }

}  // namespace wadorimina::haiku
