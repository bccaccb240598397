// Larger text over the whole program: off, every screen keeps its built
// sizes; on, every screen is drawn larger and still fits a 1366x768 screen;
// the options screen switches it at once and keeps it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "shell/form_names.h"
#include "shell/look.h"
#include "shell/screen_scale.h"
#include "shell/text_scale.h"
#include "store/store.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"

namespace wadorimina::app {
namespace {

using testing::WholeProgram;

const char* const kForms[] = {
    shell::kMenuForm,      shell::kOptionForm,       shell::kShiriForm,
    shell::kShiriRuleForm, shell::kShiriRuleFixForm, shell::kSameWordForm,
    shell::kHaikuForm,     shell::kHaikuRuleForm,    shell::kTorokuForm,
    shell::kLearnedForm,   shell::kHaikuNoteForm,    shell::kStartForm};

class LargerTextTest : public ::testing::Test {
 protected:
  // The shipped data file, started before, with larger text on or off.
  std::unique_ptr<WholeProgram> Start(bool large, bool board = false) {
    return testing::StartOnShippedData(
        dir_.path(), {{"大きい文字", large ? "True" : "False"},
                      {"ひらがなボード", board ? "True" : "False"}});
  }
  std::map<std::string, QSize> Sizes(WholeProgram& program) {
    std::map<std::string, QSize> sizes;
    for (const char* form : kForms) {
      QWidget* screen = program.screens->Load(form);
      EXPECT_TRUE(screen) << form;
      if (screen) sizes[form] = screen->size();
    }
    return sizes;
  }
  ~LargerTextTest() override { shell::SetScreenScale(1.0, {}); }

  testing::TempDir dir_;
};

TEST_F(LargerTextTest, OffEveryScreenKeepsItsSizesAndOnEveryOneGrowsAndFits) {
  std::map<std::string, QSize> normal;
  {
    auto program = Start(false);
    EXPECT_DOUBLE_EQ(shell::ScreenScale(), 1.0);
    normal = Sizes(*program);
    auto* label = testing::Child<QLabel>(
        program->screens->Find(shell::kTorokuForm), "lblYomi");
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), shell::kLabelPoints);
  }
  auto program = Start(true);
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), shell::kLargerText);
  const auto large = Sizes(*program);
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    const QSize n = normal.at(form);
    const QSize l = large.at(form);
    EXPECT_GT(l.width() * l.height(), n.width() * n.height());
    EXPECT_LE(l.width() + shell::kWindowFrameWidth,
              shell::kSmallestScreenWidth);
    EXPECT_LE(l.height() + shell::kWindowFrameHeight,
              shell::kSmallestScreenHeight);
  }
  auto* label = testing::Child<QLabel>(
      program->screens->Find(shell::kTorokuForm), "lblYomi");
  EXPECT_GT(label->font().pointSizeF(), shell::kLabelPoints);
}

TEST_F(LargerTextTest, ScreensOpenWithTheirHiraganaBoardAndStillFit) {
  int normal_key = 0;
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "normal");
    auto program = Start(large, /*board=*/true);
    for (const char* form : {shell::kShiriForm, shell::kTorokuForm}) {
      SCOPED_TRACE(form);
      program->screens->Show(form);
      QWidget* screen = program->screens->Find(form);
      QWidget* board = testing::Child<QWidget>(screen, "fraKanaBoard");
      ASSERT_TRUE(board);
      EXPECT_TRUE(board->isVisible());
      EXPECT_LE(screen->width() + shell::kWindowFrameWidth,
                shell::kSmallestScreenWidth);
      EXPECT_LE(screen->height() + shell::kWindowFrameHeight,
                shell::kSmallestScreenHeight);
      const int key = testing::Child<QWidget>(board, "cmdKana(0)")->height();
      EXPECT_GE(key, 56);
      if (!large) normal_key = key;
      if (large) EXPECT_GT(key, normal_key);
      program->screens->Hide(form);
    }
  }
}

TEST_F(LargerTextTest, TheOptionsScreenSwitchesItAtOnceAndKeepsIt) {
  auto program = Start(false);
  program->screens->Show(shell::kOptionForm);
  QWidget* options = program->screens->Find(shell::kOptionForm);
  QWidget* menu = program->screens->Find(shell::kMenuForm);
  const QSize menu_before = menu->size();
  auto* check = testing::Child<QCheckBox>(options, "chkLargeText");
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(testing::Child<QLabel>(options, "lblLargeText")->buddy(), check);
  check->setChecked(true);
  testing::Click(options, "cmdOK");
  EXPECT_TRUE(program->app.settings.LargeText);
  EXPECT_EQ(**program->app.db().FindSetting("大きい文字"), "True");
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), shell::kLargerText);
  const int large_height = menu->size().height();
  EXPECT_GT(large_height, menu_before.height());
  EXPECT_TRUE(program->Visible(shell::kMenuForm));

  // とじる after changing the box changes nothing.
  program->screens->Show(shell::kOptionForm);
  EXPECT_TRUE(check->isChecked());
  check->setChecked(false);
  testing::Click(options, "cmdEnd");
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), shell::kLargerText);
  program->screens->Show(shell::kOptionForm);
  EXPECT_TRUE(check->isChecked());
  check->setChecked(false);
  testing::Click(options, "cmdOK");
  EXPECT_DOUBLE_EQ(shell::ScreenScale(), 1.0);
  EXPECT_LT(menu->size().height(), large_height);
  EXPECT_DOUBLE_EQ(
      testing::Child<QLabel>(menu, "lblTitle")->font().pointSizeF(),
      shell::kTitlePoints);
}

}  // namespace
}  // namespace wadorimina::app
