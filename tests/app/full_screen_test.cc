// Full screen over the whole program, F11 and Ctrl+Q: with the setting on,
// every screen fills the display at either text size, its controls at their
// own size in the middle; F11 switches it for the run on any screen; Ctrl+Q
// asks what the menu's おわり asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/form_names.h"
#include "shell/screen_scale.h"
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
    shell::kLearnedForm,   shell::kHaikuNoteForm,    shell::kHelpForm,
    shell::kRecordForm};

class FullScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<WholeProgram> Start(bool full, bool large) {
    testing::CopyStartedDataFile(dir_.path() / "PALODT.MDB",
                                 {{"大きい文字", large ? "True" : "False"},
                                  {"全画面", full ? "True" : "False"}});
    auto program = std::make_unique<WholeProgram>(dir_.path().string());
    EXPECT_EQ(program->Start(), 0);
    return program;
  }
  // The window system answers a change of state after a few passes of the
  // event loop.
  static bool Eventually(const std::function<bool()>& holds) {
    return QTest::qWaitFor(holds, 3000);
  }
  static QRect Display() {
    return QGuiApplication::primaryScreen()->geometry();
  }
  ~FullScreenTest() override { shell::SetScreenScale(1.0, {}); }

  testing::TempDir dir_;
};

TEST_F(FullScreenTest, TheSettingFillsTheDisplayWithEveryScreenAtBothSizes) {
  for (bool large : {false, true}) {
    auto program = Start(true, large);
    for (const char* form : kForms) {
      SCOPED_TRACE(std::string(form) + (large ? " large" : ""));
      ASSERT_TRUE(program->screens->IsRegistered(form));
      program->screens->Show(form);
      shell::Screen* screen = program->screens->Find(form);
      ASSERT_TRUE(screen);
      EXPECT_TRUE(Eventually([&] { return screen->geometry() == Display(); }));
      EXPECT_EQ(screen->geometry(), Display());
      // Its controls in the middle, where they fit.
      QLayout* l = screen->layout();
      EXPECT_TRUE(Eventually([&] { return !l->geometry().isEmpty(); }));
      const QRect controls = l->geometry();
      if (l->sizeHint().width() < Display().width() &&
          l->sizeHint().height() < Display().height()) {
        EXPECT_LT(controls.width(), Display().width());
        EXPECT_LE(std::abs(controls.center().x() - Display().center().x()), 4);
        EXPECT_LE(std::abs(controls.center().y() - Display().center().y()), 40);
      }
      program->screens->Hide(form);
    }
  }
}

TEST_F(FullScreenTest, F11SwitchesEveryScreenForTheRun) {
  auto program = Start(false, false);
  shell::Screen* menu = program->screens->Find(shell::kMenuForm);
  ASSERT_TRUE(menu);
  ASSERT_NE(menu->geometry(), Display());
  ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == menu; }));
  QTest::keyClick(menu, Qt::Key_F11);
  EXPECT_TRUE(Eventually([&] { return menu->geometry() == Display(); }));
  EXPECT_EQ(menu->geometry(), Display());
  // The next screen opens full screen too; F11 there goes back to windows,
  // each at its own size again.
  program->screens->Show(shell::kShiriForm);
  shell::Screen* shiri = program->screens->Find(shell::kShiriForm);
  EXPECT_TRUE(Eventually([&] { return shiri->geometry() == Display(); }));
  EXPECT_EQ(shiri->geometry(), Display());
  ASSERT_TRUE(
      Eventually([&] { return QApplication::activeWindow() == shiri; }));
  QTest::keyClick(shiri, Qt::Key_F11);
  EXPECT_TRUE(Eventually([&] { return shiri->geometry() != Display(); }));
  EXPECT_LT(shiri->width(), Display().width());
  EXPECT_EQ(shiri->minimumSize(), shiri->maximumSize());
  program->screens->Hide(shell::kShiriForm);
  program->screens->Show(shell::kMenuForm);
  EXPECT_TRUE(Eventually([&] { return menu->geometry() != Display(); }));
  EXPECT_EQ(menu->size(), menu->sizeHint());
  EXPECT_EQ(menu->minimumSize(), menu->maximumSize());
  EXPECT_FALSE(program->app.settings.FullScreen);  // F11 is not a setting
}

TEST_F(FullScreenTest, CtrlQAsksWhatTheMenusEndButtonAsks) {
  auto program = Start(false, false);
  program->screens->Show(shell::kShiriForm);
  program->screens->Hide(shell::kMenuForm);
  shell::Screen* shiri = program->screens->Find(shell::kShiriForm);
  QWidget* box = testing::Child<QWidget>(shiri, "txtYourTalk");
  ASSERT_TRUE(box);
  ASSERT_TRUE(
      Eventually([&] { return QApplication::activeWindow() == shiri; }));
  program->services.answers = {shell::kIdCancel};
  QTest::keyClick(shiri, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(program->services.messages.size(), 1u);
  EXPECT_EQ(program->services.messages[0].text, "また遊ぼうね(^_^)/~");
  EXPECT_TRUE(program->end_statuses.empty());
  EXPECT_TRUE(program->screens->IsVisible(shell::kShiriForm));
  program->services.answers = {shell::kIdOk};
  QTest::keyClick(shiri, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(program->end_statuses, std::vector<int>{0});
}

}  // namespace
}  // namespace wadorimina::app
