// The keyboard and screen-reader conventions, once for every screen of the
// whole program: the Tab order follows the eye, Return presses the focused
// button, Escape presses the screen's leaving button (with its question),
// and every control that takes input is named for a screen reader.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/form_names.h"
#include "store/store.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"

namespace wadorimina::app {
namespace {

using testing::Child;
using testing::WholeProgram;

struct ScreenCase {
  const char* form;
  // The controls Tab visits, in order, from the first.
  std::vector<std::string> tab_order;
  const char* leave_button;  // nullptr: Escape leaves the screen as it is
  const char* leave_question;
  bool board_open = false;  // with the hiragana board opened by its button
};

// The screen's own controls, then the keys of its open hiragana board in
// the chart's order.
std::vector<std::string> WithBoardKeys(std::vector<std::string> order) {
  for (int i = 0; i < 46; ++i) {
    order.push_back("cmdKana(" + std::to_string(i) + ")");
  }
  for (const char* key : {"cmdVoiced", "cmdSemiVoiced", "cmdSmall", "cmdLong",
                          "cmdDelete", "cmdEnter"}) {
    order.push_back(key);
  }
  return order;
}

const char kShiriLeaveQuestion[] =
    "え、もう終わり(;_;)\r本当に終わるなら「はい」\r"
    "「いいえ」で、またはじめるよ(^^)";
const std::vector<std::string> kShiriTabs = {
    "txtYourTalk", "cmdBoard", "cmdHint",  "txtYourWord",
    "cmdOK",       "cmdRule",  "cmdStart", "cmdEnd"};
const std::vector<std::string> kTorokuTabs = {
    "txtYomi",        "cmdBoard",   "txtKotoba",     "cmbHin",
    "cmbKigo",        "cmdOK",      "cmdNG",         "cmdDEL",
    "txtPictureFind", "lstPicture", "cmdPictureSet", "cmdPictureClear",
    "cmdSave",        "cmdRead",    "cmdClear",      "cmdAdd",
    "cmdOboeta",      "cmdEnd"};

const ScreenCase kScreens[] = {
    {shell::kMenuForm,
     {"cmdBtn0", "cmdBtn1", "cmdBtn2", "cmdBtn3", "cmdBtn4", "cmdBtn5",
      "cmdHelp", "cmdEnd"},
     "cmdEnd",
     "また遊ぼうね(^_^)/~"},
    {shell::kOptionForm,
     {"txtMyName", "txtYourName", "cmbGamen", "chkKoe", "chkLargeText",
      "chkKanaBoard", "chkKanaText", "chkGrownupsOnly", "chkFullScreen",
      "cmdOK", "cmdEnd", "cmdKiroku", "cmdSelect"},
     "cmdEnd",
     nullptr},
    {shell::kShiriForm, kShiriTabs, "cmdEnd", kShiriLeaveQuestion},
    {shell::kShiriForm, WithBoardKeys(kShiriTabs), "cmdEnd",
     kShiriLeaveQuestion, true},
    {shell::kShiriRuleForm,
     {"cmdFix", "txtCntCapital", "chkSaki", "chkEdeKotaeru", "cmbTsuyosa",
      "txtLimit", "chkSay_N", "chkSayMoji", "chkSaySame", "chkForget",
      "chkNounOnly", "cmdOK", "cmdEnd"},
     "cmdEnd",
     nullptr},
    {shell::kShiriRuleFixForm, {"cmdEnd"}, "cmdEnd", nullptr},
    {shell::kSameWordForm, {}, nullptr, nullptr},
    {shell::kHaikuForm,
     {"cmdRule", "cmdStart", "cmdNote", "cmdCard", "cmdEnd"},
     "cmdEnd",
     "え、もう終わり(;_;)\r本当に終わるなら「はい」\r"
     "「いいえ」で、またはじめるよ(^^)"},
    {shell::kHaikuRuleForm,
     {"cmbMae", "cmbMaeKigo", "cmbNaka", "cmbNakaKigo", "cmbAto", "cmbAtoKigo",
      "cmdOK", "cmdEnd"},
     "cmdEnd",
     nullptr},
    {shell::kTorokuForm, kTorokuTabs, "cmdEnd", nullptr},
    {shell::kTorokuForm, WithBoardKeys(kTorokuTabs), "cmdEnd", nullptr, true},
    {shell::kLearnedForm,
     {"grdOboeta", "cmdOpen", "cmdDEL", "cmdEnd"},
     "cmdEnd",
     nullptr},
    {shell::kHaikuNoteForm, {"txtNote", "cmdEnd"}, "cmdEnd", nullptr},
    {shell::kHelpForm, {"cmdChild", "cmdGrownup", "cmdEnd"}, "cmdEnd", nullptr},
    {shell::kRecordForm, {"cmdEnd"}, "cmdEnd", nullptr},
};

// A control of the screen's own that Tab reaches. Unnamed widgets are the
// inner parts of a control (the text box of an editable list).
bool TakesTab(const QWidget* w) {
  return !w->objectName().isEmpty() && (w->focusPolicy() & Qt::TabFocus) &&
         w->isVisibleTo(w->window());
}

// The program on a copy of the data file it ships with, started before.
class ScreenConventionsTest : public ::testing::Test {
 protected:
  ScreenConventionsTest() {
    std::filesystem::copy_file(testing::DefaultDataFilePath(),
                               dir_.path() / "PALODT.MDB");
    store::DataFileSlot slot;
    EXPECT_FALSE(
        store::OpenDataFile(slot, (dir_.path() / "PALODT.MDB").string()));
    slot.DataFile->AddSetting("起動済", std::string("一度起動されました"));
    store::CloseDataFile(slot);
  }

  // A fresh program showing the screen, as its menu button or its game
  // screen would.
  std::unique_ptr<WholeProgram> ShowScreen(const ScreenCase& c) {
    auto program = std::make_unique<WholeProgram>(dir_.path().string());
    EXPECT_EQ(program->Start(), 0);
    program->screens->Show(c.form);
    if (c.board_open) {
      testing::Click(program->screens->Find(c.form), "cmdBoard");
    }
    program->services.messages.clear();
    return program;
  }

  testing::TempDir dir_;
};

TEST_F(ScreenConventionsTest, TabFollowsTheEye) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.form);
    auto program = ShowScreen(c);
    QWidget* screen = program->screens->Find(c.form);
    ASSERT_TRUE(screen);
    std::vector<std::string> order;
    QWidget* first = nullptr;
    for (QWidget* w = screen->nextInFocusChain(); w != screen;
         w = w->nextInFocusChain()) {
      if (!TakesTab(w)) continue;
      if (w == first) break;
      if (!first) first = w;
      order.push_back(w->objectName().toStdString());
    }
    EXPECT_EQ(order, c.tab_order);
  }
}

TEST_F(ScreenConventionsTest, ReturnPressesTheFocusedButton) {
  for (const ScreenCase& c : kScreens) {
    for (const std::string& name : c.tab_order) {
      if (name.rfind("cmd", 0) != 0) continue;
      SCOPED_TRACE(std::string(c.form) + " " + name);
      auto program = ShowScreen(c);
      auto* button =
          Child<QPushButton>(program->screens->Find(c.form), name.c_str());
      ASSERT_TRUE(button);
      if (!button->isEnabled()) continue;  // OK before a game, DEL, ...
      QSignalSpy clicked(button, &QAbstractButton::clicked);
      button->setFocus();
      QTest::keyClick(button, Qt::Key_Return);
      EXPECT_EQ(clicked.count(), 1);
    }
  }
}

TEST_F(ScreenConventionsTest, EscapePressesTheLeavingButtonWithItsQuestion) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.form);
    auto program = ShowScreen(c);
    QWidget* screen = program->screens->Find(c.form);
    ASSERT_TRUE(screen);
    // From the first control Tab reaches, or the screen itself.
    QWidget* from = screen;
    if (!c.tab_order.empty()) {
      from = Child<QWidget>(screen, c.tab_order.front().c_str());
    }
    std::unique_ptr<QSignalSpy> clicked;
    if (c.leave_button) {
      clicked = std::make_unique<QSignalSpy>(
          Child<QAbstractButton>(screen, c.leave_button),
          &QAbstractButton::clicked);
    }
    QTest::keyClick(from, Qt::Key_Escape);
    if (!c.leave_button) {
      EXPECT_TRUE(program->screens->IsVisible(c.form));
      EXPECT_TRUE(program->services.messages.empty());
      continue;
    }
    EXPECT_EQ(clicked->count(), 1);
    if (c.leave_question) {
      ASSERT_FALSE(program->services.messages.empty());
      EXPECT_EQ(program->services.messages.front().text, c.leave_question);
    } else {
      EXPECT_TRUE(program->services.messages.empty());
    }
  }
}

TEST_F(ScreenConventionsTest, EveryInputIsNamedForAScreenReader) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.form);
    auto program = ShowScreen(c);
    QWidget* screen = program->screens->Find(c.form);
    ASSERT_TRUE(screen);
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      if (!TakesTab(w)) continue;
      SCOPED_TRACE(w->objectName().toStdString());
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_TRUE(a);
      if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QCheckBox*>(w)) {
        // A button says its caption, a picture button its label's.
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
        continue;
      }
      // An input is announced by the label it is labelled by.
      QString label;
      for (const auto& [other, relation] : a->relations(QAccessible::Label)) {
        label += other->text(QAccessible::Name);
      }
      if (label.isEmpty()) label = w->accessibleName();
      EXPECT_FALSE(label.isEmpty());
      // Typing goes into an editable list's own box: it is named too.
      if (auto* list = qobject_cast<QComboBox*>(w);
          list && list->isEditable()) {
        EXPECT_EQ(list->lineEdit()->accessibleName(), label);
      }
    }
  }
}

}  // namespace
}  // namespace wadorimina::app
