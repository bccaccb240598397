// ひらがなで表示する over the whole program: on, no text a screen shows or a
// screen reader says holds a kanji beyond the first school year; off again,
// every text is back as it was set, character for character.
#include "shell/kana_display.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "shell/form_names.h"
#include "shell/kit.h"
#include "shell/text_scale.h"
#include "store/store.h"
#include "support/kanji_grades.h"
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
    shell::kLearnedForm,   shell::kHaikuNoteForm};

// Every text of the window as it shows it and as a reader says it, by the
// control's name; values (boxes, lists, grids: a reader names a list by its
// value) are the player's and the data file's, shown as stored.
std::map<std::string, std::string> ShownTexts(QWidget* window) {
  std::map<std::string, std::string> texts;
  auto add = [&](QWidget* w, const char* what, const QString& text) {
    if (!text.isEmpty()) {
      texts[w->objectName().toStdString() + "." + what] = shell::S(text);
    }
  };
  add(window, "title", window->windowTitle());
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window) && w != window) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) add(w, "text", label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      add(w, "text", button->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(w))
      add(w, "title", group->title());
    add(w, "tip", w->toolTip());
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
      if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) {
        add(w, "name", a->text(QAccessible::Name));
      }
    }
  }
  return texts;
}

class KanaDisplayTest : public ::testing::Test {
 protected:
  std::unique_ptr<WholeProgram> Start(bool kana) {
    return testing::StartOnShippedData(
        dir_.path(), {{"ひらがな表示", kana ? "True" : "False"}});
  }
  ~KanaDisplayTest() override { shell::SetKanaDisplay(false); }

  testing::TempDir dir_;
};

TEST_F(KanaDisplayTest, OnEveryScreenShowsOnlyWhatAFirstGraderReads) {
  auto program = Start(true);
  EXPECT_TRUE(shell::KanaDisplayOn());
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    program->screens->Show(form);
    QWidget* screen = program->screens->Find(form);
    ASSERT_TRUE(screen);
    // With the board open too, after a first turn of shiritori and a haiku.
    if (auto* open = screen->findChild<QPushButton*>("cmdBoard")) open->click();
    if (std::string(form) == shell::kShiriForm ||
        std::string(form) == shell::kHaikuForm) {
      testing::Click(screen, "cmdStart");
    }
    screen->grab();  // drawn, as the player sees it
    // The longer texts still fit the smallest screen.
    EXPECT_LE(screen->width() + shell::kWindowFrameWidth,
              shell::kSmallestScreenWidth);
    EXPECT_LE(screen->height() + shell::kWindowFrameHeight,
              shell::kSmallestScreenHeight);
    for (const auto& [what, text] : ShownTexts(screen)) {
      // A poem is the vocabulary's words, shown as they are stored.
      if (what.starts_with("lblMyWord(") || what.starts_with("lblMyPicture(")) {
        continue;
      }
      EXPECT_EQ(testing::KanjiBeyondFirstGrade(text), "")
          << what << ": " << text;
    }
    program->screens->Hide(form);
  }
}

TEST_F(KanaDisplayTest, TheComputersWordIsItsReadingWithItsWritingBeside) {
  auto program = Start(true);
  program->app.settings.Saki = true;  // the computer begins
  program->screens->Show(shell::kShiriForm);
  QWidget* shiri = program->screens->Find(shell::kShiriForm);
  testing::Click(shiri, "cmdStart");
  const std::string said =
      shell::S(testing::Child<QLabel>(shiri, "lblMyTalk1")->text());
  EXPECT_EQ(said.find("[読み]"), std::string::npos) << said;
  // Its reading first; its writing, as stored, only where it differs.
  const std::size_t open = said.find("（");
  if (open != std::string::npos) {
    EXPECT_TRUE(said.ends_with("）")) << said;
  }
  EXPECT_EQ(testing::Child<QLabel>(shiri, "lblMyTalk2")->text(), QString());
}

TEST_F(KanaDisplayTest, SwitchedOffEveryTextIsBackAsItWasSet) {
  auto program = Start(false);
  std::map<std::string, std::map<std::string, std::string>> before;
  for (const char* form : kForms) {
    program->screens->Show(form);
    before[form] = ShownTexts(program->screens->Find(form));
    program->screens->Hide(form);
  }
  EXPECT_EQ(before[shell::kMenuForm]["lblBtnCaption0.text"],
            "しりとりのルールを決める");
  shell::SetKanaDisplay(true);
  QWidget* menu = program->screens->Find(shell::kMenuForm);
  EXPECT_NE(ShownTexts(menu), before[shell::kMenuForm]);
  shell::SetKanaDisplay(false);
  for (const char* form : kForms) {
    SCOPED_TRACE(form);
    program->screens->Show(form);
    EXPECT_EQ(ShownTexts(program->screens->Find(form)), before[form]);
    program->screens->Hide(form);
  }
}

TEST_F(KanaDisplayTest, AMessageBoxIsShownInKanaToo) {
  auto program = Start(true);
  QMessageBox box(QMessageBox::NoIcon, "PALO",
                  shell::Q("データファイルを読み書きできませんでした。"));
  box.show();
  EXPECT_EQ(testing::KanjiBeyondFirstGrade(shell::S(box.text())), "")
      << shell::S(box.text());
  box.hide();
}

}  // namespace
}  // namespace wadorimina::app
