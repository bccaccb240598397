// The learned-words screen and the live sound count, on the registration
// screen under the runtime with scripted services.
#include "registration/learned_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "registration/registration_screens.h"
#include "shell/pictures.h"
#include "shell/scripted_services.h"
#include "store/word_records.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"

namespace wadorimina::registration {
namespace {

using store::ListTable;

// Drives the learned-words list and the live sound count through the controls a user has, with
// scripted answers standing in for message boxes. The fixture fills a temporary data file, hands
// it to the bench and opens the registration screen from the menu, so a test starts there and
// reaches the list by its button. The tests send keys, clicks or text and then read back the grid,
// the entry boxes, the recorded messages and the stored words.
class LearnedScreenTest : public ::testing::Test {
 protected:
  LearnedScreenTest() {
    int order = 1;
    for (const char* p : {"(なし)", "名詞", "動詞"}) {
      file.store().AddListRow(ListTable::kPartsOfSpeech, p, order++);
    }
    // Learned in games, oldest first, and one word a parent registered.
    file.AddWord("いぬ", "いぬ");
    // The part of speech sets this word apart from the learned ones: the list leaves it out, so
    // Rows() starts with three entries, not four.
    file.AddWord("猫", "ねこ", store::Text("名詞"));
    file.AddWord("アイス", "あいす");
    file.AddWord("雪だるま", "ゆきだるま");
    bench.UseDataFile(file.Reopen(), file.path());
    RegisterScreens(*bench.runtime);
    bench.OpenFromMenu(kTorokuForm);
  }

  template <class T = QWidget>
  T* Control(const char* form, const char* name) {
    return bench.Control<T>(form, name);
  }
  QTableWidget* Grid() {
    return Control<QTableWidget>(kLearnedForm, "grdOboeta");
  }
  // Joins the reading, writing and sound count of each row in grid order, so one comparison checks
  // content, order and row count together.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < Grid()->rowCount(); ++i) {
      rows.push_back(Grid()->item(i, 0)->text().toStdString() + "/" +
                     Grid()->item(i, 1)->text().toStdString() + "/" +
                     Grid()->item(i, 2)->text().toStdString());
    }
    return rows;
  }
  // sendEvent delivers each event before it returns and takes no ownership, so the events can live
  // on the stack and their effect can be checked on the next line.
  void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
  }
  // ASSERT_TRUE needs a function returning void, and when it fails it leaves this helper only, not
  // the calling test.
  void OpenList() {
    Control<QPushButton>(kTorokuForm, "cmdOboeta")->click();
    ASSERT_TRUE(bench.runtime->IsVisible(kLearnedForm));
  }

  testing::TempDataFile file;
  testing::ScreenBench bench;
  // Bound to a member of bench, so it must stay declared after it.
  shell::ScriptedServices& services = bench.services;
};

TEST_F(LearnedScreenTest, ListsTheLearnedWordsNewestFirst) {
  OpenList();
  shell::Screen* screen = bench.runtime->Find(kLearnedForm);
  EXPECT_EQ(screen->windowTitle().toStdString(),
            "ワドリミナ　（おぼえた言葉）");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"ゆきだるま/雪だるま/5",
                                      "あいす/アイス/3", "いぬ/いぬ/2"}));
  // The newest is chosen, so Return opens it at once.
  EXPECT_EQ(Grid()->currentRow(), 0);
  EXPECT_TRUE(Control<QPushButton>(kLearnedForm, "cmdOpen")->isEnabled());
  EXPECT_FALSE(Control<QLabel>(kLearnedForm, "lblNothing")->isVisible());
  // A screen reader names the list by its caption.
  EXPECT_EQ(Control<QLabel>(kLearnedForm, "lblList")->buddy(), Grid());
}

// A word with a picture shows it beside its writing; the others show none.
TEST_F(LearnedScreenTest, AWordWithAPictureShowsItInTheList) {
  if (!shell::PicturesAvailable()) GTEST_SKIP() << "no emoji font";
  bench.app.db().PutPicture("雪だるま", "ゆきだるま", "⛄");
  OpenList();
  // Row 0 is 雪だるま. The icon belongs to column 1, the writing, while the reading in column 0 stays
  // without one.
  EXPECT_FALSE(Grid()->item(0, 1)->icon().isNull());
  EXPECT_TRUE(Grid()->item(1, 1)->icon().isNull());
  EXPECT_TRUE(Grid()->item(0, 0)->icon().isNull());
}

TEST_F(LearnedScreenTest,
       ReturnOpensTheWordInTheBoxesAndAPartOfSpeechTakesItOff) {
  OpenList();
  Key(Grid(), Qt::Key_Down);  // アイス
  Key(Grid(), Qt::Key_Return);
  // Return closes the list and also brings the word straight to its update state, with no Enter
  // needed in the boxes.
  EXPECT_FALSE(bench.runtime->IsVisible(kLearnedForm));
  EXPECT_TRUE(bench.runtime->IsVisible(kTorokuForm));
  EXPECT_EQ(Control<QLineEdit>(kTorokuForm, "txtYomi")->text().toStdString(),
            "あいす");
  EXPECT_EQ(Control<QLineEdit>(kTorokuForm, "txtKotoba")->text().toStdString(),
            "アイス");
  EXPECT_EQ(Control<QLabel>(kTorokuForm, "lblShubetsu")->text().toStdString(),
            "更新削除");
  auto* hin = Control<QComboBox>(kTorokuForm, "cmbHin");
  EXPECT_TRUE(hin->isEnabled());
  // Once this is stored, アイス is treated like 猫 and the reopened list is down to two rows.
  hin->setEditText(QStringLiteral("名詞"));
  Control<QPushButton>(kTorokuForm, "cmdOK")->click();

  OpenList();
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"ゆきだるま/雪だるま/5", "いぬ/いぬ/2"}));
}

TEST_F(LearnedScreenTest, DeletesTheChosenAfterAQuestion) {
  OpenList();
  Key(Grid(), Qt::Key_Down, Qt::ShiftModifier);  // the newest two
  auto* del = Control<QPushButton>(kLearnedForm, "cmdDEL");
  // Opening works on a single word, so it is off while two rows are chosen.
  EXPECT_FALSE(Control<QPushButton>(kLearnedForm, "cmdOpen")->isEnabled());

  services.answers = {shell::kIdNo};
  del->click();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "えらんだ２語を消してよいですか");
  EXPECT_EQ(services.messages[0].flags, shell::kMbYesNo + shell::kMbQuestion);
  // No keeps the words and the selection too: the next click deletes the same two without choosing
  // them again.
  EXPECT_EQ(Rows().size(), 3u);

  services.answers = {shell::kIdYes};
  del->click();
  EXPECT_EQ(Rows(), std::vector<std::string>{"いぬ/いぬ/2"});
  // FindWord takes the reading first, the reverse of AddWord.
  EXPECT_FALSE(bench.app.db().FindWord("あいす", "アイス"));
  EXPECT_TRUE(bench.app.db().FindWord("ねこ", "猫"));

  // No key is sent before this click, so the screen itself must have chosen the remaining row
  // after the first deletion.
  services.answers = {shell::kIdYes};
  del->click();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Control<QLabel>(kLearnedForm, "lblNothing")->isVisible());
  EXPECT_FALSE(del->isEnabled());
}

TEST_F(LearnedScreenTest, EscapeGoesBackToTheRegistrationScreen) {
  OpenList();
  Key(Grid(), Qt::Key_Escape);
  EXPECT_FALSE(bench.runtime->IsVisible(kLearnedForm));
  EXPECT_TRUE(bench.runtime->IsVisible(kTorokuForm));
  // Escape steps back one screen, not two.
  EXPECT_FALSE(bench.runtime->IsVisible(shell::kMenuForm));
  // Leaving the registration screen takes the list away too.
  OpenList();
  Control<QPushButton>(kTorokuForm, "cmdEnd")->click();
  EXPECT_FALSE(bench.runtime->IsVisible(kLearnedForm));
  EXPECT_TRUE(bench.runtime->IsVisible(shell::kMenuForm));
}

TEST_F(LearnedScreenTest, TheReadingsSoundsAreCountedWhileItIsTyped) {
  auto* yomi = Control<QLineEdit>(kTorokuForm, "txtYomi");
  auto* line = Control<QLabel>(kTorokuForm, "lblOnsu");
  EXPECT_EQ(line->text().toStdString(), "");
  yomi->setText(QStringLiteral("ゆきだる"));
  // ゆきだる has four sounds, one short of five. setText alone brings the line up to date, without an
  // Enter.
  EXPECT_EQ(line->text().toStdString(), "４音：５音まであと１音");
  // setText leaves the cursor at the end, so the insert completes ゆきだるま with its five sounds.
  yomi->insert(QStringLiteral("ま"));
  EXPECT_EQ(line->text().toStdString(), "５音：はいくの５音にぴったり");
  yomi->clear();
  EXPECT_EQ(line->text().toStdString(), "");
}

}  // namespace
}  // namespace wadorimina::registration
