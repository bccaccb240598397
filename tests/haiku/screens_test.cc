// The haiku screen and the method screen under the screen runtime, with
// scripted services: greeting, composing, the end question, the warning for
// two season words, saving and the way back to the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "haiku/card_layout.h"
#include "haiku/haiku_screens.h"
#include "haiku/note_screen.h"
#include "shell/file_places.h"
#include "shell/scripted_services.h"
#include "store/game_record.h"
#include "store/settings.h"
#include "store/word_records.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"

namespace wadorimina::haiku {
namespace {

using shell::kMenuForm;
using shell::Screen;
using store::ListTable;

// Fixture for the haiku and method screens. It fills a temporary data file with method lists,
// season choices, default settings and four words, hands it to the bench, loads the settings and
// shows the menu, where the tests begin. They press controls by form and control name, then
// compare three places that can differ: the widgets, app.settings in memory and the rows in the
// data file.
class HaikuScreensTest : public ::testing::Test {
 protected:
  HaikuScreensTest() {
    store::Store& s = file.store();
    int order = 1;
    // The order number fixes the place in the combo box: 適当 gets 1 and becomes item 0, 2の3 gets 4
    // and becomes item 3, as the method screen test expects.
    for (const char* m : {"適当", "一語", "～の", "2の3"}) {
      s.AddListRow(ListTable::kHaikuMethods1, m, order++);
    }
    order = 1;
    for (const char* m : {"適当", "一語", "3の4"}) {
      s.AddListRow(ListTable::kHaikuMethods2, m, order++);
    }
    order = 1;
    // order is read twice in this call, so it is raised in a statement of its own; an order++
    // among the arguments would leave the comparison with 3 to the order of evaluation.
    for (const char* m : {"適当", "一語", "～よ"}) {
      s.AddListRow(ListTable::kHaikuMethods3, m, order, order == 3);
      ++order;
    }
    order = 1;
    for (const char* k : {"(無視)", "(なし)", "春", "夏", "秋", "冬"}) {
      s.AddListRow(ListTable::kSeasonChoices, k, order++);
    }
    // The starting rule: one word per part and no season word in any of the three. It gives the
    // title ぽりんの川柳 and keeps the two autumn words out of the poem.
    const std::pair<const char*, const char*> defaults[] = {
        {"俳句１段落", "一語"},   {"俳句２段落", "一語"},
        {"俳句３段落", "一語"},   {"俳句１季語", "(なし)"},
        {"俳句２季語", "(なし)"}, {"俳句３季語", "(なし)"},
    };
    for (auto [key, value] : defaults) s.PutDefaultSetting(key, value);
    // The words are chosen so that the poem is certain. ゆきだるま has 5 sounds and たんじょうびかい has 7, so
    // without a season the 5-7-5 can only be 雪だるま, 誕生日会, 雪だるま. あきまつり has 5 sounds and replaces the
    // last line once 秋 is asked for, while かまきり with 4 fits no line. Another word of 5 or 7 sounds
    // here could make the expected poems a matter of chance.
    file.AddWord("雪だるま", "ゆきだるま", "名詞");
    file.AddWord("誕生日会", "たんじょうびかい", "名詞");
    file.AddWord("かまきり", "かまきり", std::nullopt, "秋");
    file.AddWord("秋祭り", "あきまつり", "名詞", "秋");

    // LoadSettings reads through app.db(), so the bench must have its data file first; the screens
    // are registered and shown after that, with the settings already in place.
    bench.UseDataFile(file.Reopen(), file.path());
    store::LoadSettings(app.db(), app.settings);
    RegisterScreens(*runtime);
    runtime->Show(kMenuForm);
  }

  Screen* OpenFromMenu(const char* form) { return bench.OpenFromMenu(form); }
  // Gives null once the form is unloaded, because qobject_cast passes a null pointer on. The
  // closing test uses this to see that the screen is gone.
  HaikuScreen* Haiku() {
    return qobject_cast<HaikuScreen*>(runtime->Find(kHaikuForm));
  }
  template <class T>
  T* Child(const char* form, const char* name) {
    return bench.Control<T>(form, name);
  }
  std::string Text(const char* form, const char* label) {
    return Child<QLabel>(form, label)->text().toStdString();
  }
  void Click(const char* form, const char* button) {
    Child<QPushButton>(form, button)->click();
  }
  // An unknown text gives index -1, which would clear the combo box and let a test go on with an
  // empty choice. The assertion stops this helper before that, but not the test that called it.
  void Choose(const char* list, const char* text) {
    QComboBox* box = Child<QComboBox>(kHaikuRuleForm, list);
    const int index = box->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << list << " " << text;
    box->setCurrentIndex(index);
  }
  std::string Current(const char* list) {
    return Child<QComboBox>(kHaikuRuleForm, list)->currentText().toStdString();
  }
  // Reads the row from the data file, not from app.settings, so a test can tell a saved value from
  // one held in memory. A row without content reads as <Null>; a missing row makes value() throw
  // and fails the test.
  std::string Stored(const char* key) {
    return app.db().FindSetting(key).value().value_or("<Null>");
  }

  testing::TempDataFile file;
  testing::ScreenBench bench;
  // These are references into bench, which therefore has to be declared before them. As runtime
  // refers to the bench's own pointer, a test that resets or replaces it changes the runtime the
  // bench works with.
  shell::ScriptedServices& services = bench.services;
  shell::AppContext& app = bench.app;
  std::unique_ptr<shell::ScreenRuntime>& runtime = bench.runtime;
};

TEST_F(HaikuScreensTest, GreetsOnFirstActivationInFixedPitchColumns) {
  Screen* haiku = OpenFromMenu(kHaikuForm);
  EXPECT_EQ(haiku->windowTitle().toStdString(), "ワドリミナ　（はいく）");
  EXPECT_TRUE(Haiku()->Prepared());
  EXPECT_EQ(Text(kHaikuForm, "lblTitle"), "ぽりんの川柳");
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(1)"), "");
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(2)"),
            "俳句だか川柳だかわからんと怒らないでね(^_^;)");
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(5)"),
            "「はいく」ボタンを押したら一句詠みます");
  // Two blanks of the indent take the room of one kana.
  for (const char* column : {"lblMyWord(0)", "lblMyTalk(9)"}) {
    const QFont font = Child<QLabel>(kHaikuForm, column)->font();
    // QFontInfo tells which font is really in use, so the check fails when the wanted family is
    // missing and another one stands in for it.
    EXPECT_EQ(QFontInfo(font).family().toStdString(), kColumnFontFamily);
    const QFontMetrics metrics(font);
    // The poem's rows are indented with half-width blanks, so this ratio is what lines them up
    // with kana: the four blanks before 誕生日会 are as wide as two kana.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("  ")),
              metrics.horizontalAdvance(QString::fromUtf8("あ")))
        << column;
  }
  // Going away and coming back without leaving keeps the lines.
  Child<QLabel>(kHaikuForm, "lblMyWord(2)")->setText("kept");
  runtime->Show(kMenuForm);
  runtime->Show(kHaikuForm);
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(2)"), "kept");
}

TEST_F(HaikuScreensTest, HaikuButtonComposesUnderTheBusyPointer) {
  OpenFromMenu(kHaikuForm);
  Click(kHaikuForm, "cmdStart");
  // One call and a depth back at 0 mean that the busy pointer was set once for the poem and taken
  // away again.
  EXPECT_EQ(services.busy_calls, 1);
  EXPECT_EQ(services.busy_depth, 0);
  ASSERT_EQ(services.clipboard.size(), 1u);
  EXPECT_EQ(services.clipboard[0], "雪だるま、誕生日会、雪だるま");
  // The middle line stands on row 5 of both columns, the word in lblMyWord and its reading in
  // lblMyTalk. Row 5 held the invitation of the greeting before, so composing has to overwrite it.
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(5)"), "    誕生日会");
  EXPECT_EQ(Text(kHaikuForm, "lblMyTalk(5)"), "    たんじょうびかい");
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(9)"),
            "「はいく」ボタンを押したらもう一句詠みます");
}

// Both ways to a poem count: the はいく button, and いいえ to the end question. A press that finds no
// fitting words adds nothing.
TEST_F(HaikuScreensTest, EveryPoemIsKeptInTheNotebookOverRestarts) {
  // The notebook's path is derived from the data file's path, which is why the second runtime
  // below finds the same notebook.
  const std::string notebook = NotebookPath(app.data.DataFilePath);
  OpenFromMenu(kHaikuForm);
  Click(kHaikuForm, "cmdStart");
  services.answers = {shell::kIdNo};  // やめる, いいえ: one more poem
  Click(kHaikuForm, "cmdEnd");
  app.settings.HaikuNaka = "3";  // no word of 3 sounds: not a poem
  Click(kHaikuForm, "cmdStart");
  // One poem from the first press and one from いいえ; the press with the setting 3 leaves the count
  // at 2.
  ASSERT_EQ(ReadNotebook(notebook).size(), 2u);

  // Another run on the same data file adds to the same notebook.
  runtime.reset();
  app.settings.HaikuNaka = "一語";
  // A new runtime has to be given its forms again. The haiku form is enough here, as the test
  // shows it directly and not through the menu.
  runtime = std::make_unique<shell::ScreenRuntime>(app);
  runtime->Register(kHaikuForm,
                    [](shell::AppContext& a) { return new HaikuScreen(a); });
  runtime->Show(kHaikuForm);
  Click(kHaikuForm, "cmdStart");
  const auto poems = ReadNotebook(notebook);
  // The two poems of the first run and one of the second. Had the second run started the notebook
  // anew, there would be 1.
  ASSERT_EQ(poems.size(), 3u);
  for (const Poem& poem : poems) {
    EXPECT_EQ(poem.poet, "ぽりん");
    EXPECT_EQ(poem.lines[1].text, "誕生日会");
    EXPECT_EQ(poem.lines[1].reading, "たんじょうびかい");
  }
}

TEST_F(HaikuScreensTest, ANotebookThatCannotBeWrittenDoesNotStopThePoem) {
  // A folder where the notebook file should be: every append fails.
  std::filesystem::create_directory(NotebookPath(app.data.DataFilePath));
  OpenFromMenu(kHaikuForm);
  Click(kHaikuForm, "cmdStart");
  Click(kHaikuForm, "cmdStart");
  // The failed append must not cost the poem: both presses still reach the clipboard.
  EXPECT_EQ(services.clipboard,
            (std::vector<std::string>{"雪だるま、誕生日会、雪だるま",
                                      "雪だるま、誕生日会、雪だるま"}));
  // Told once in the talk, after the first poem only; no box interrupts.
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(9)"),
            "「はいく」ボタンを押したらもう一句詠みます");
  int told = 0;
  // The search runs over the whole word column, so the test holds wherever the talk puts the line.
  // A second failure that told again would raise the count to 2, unless the talk had been cleared
  // in between.
  for (int row = 0; row < kRowCount; ++row) {
    const std::string label = "lblMyWord(" + std::to_string(row) + ")";
    if (Text(kHaikuForm, label.c_str()) == kNotebookFailedLine) {
      ++told;
    }
  }
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(HaikuScreensTest, TheCardOfTheLastPoemIsSavedThroughTheDialog) {
  OpenFromMenu(kHaikuForm);
  auto* card = Child<QPushButton>(kHaikuForm, "cmdCard");
  EXPECT_FALSE(card->isEnabled());  // no poem yet
  Click(kHaikuForm, "cmdStart");
  ASSERT_TRUE(card->isEnabled());

  testing::TempDir dir;
  const std::string path = (dir.path() / "card.png").string();
  // The three presses below take these answers in turn: cancel, a path that can be written, and a
  // path in a folder that does not exist, where saving has to fail.
  bench.services.save_answers = {std::nullopt, path,
                                 (dir.path() / "no" / "c.png").string()};
  card->click();  // cancelled: nothing happens
  EXPECT_TRUE(bench.services.messages.empty());
  ASSERT_EQ(bench.services.save_requests.size(), 1u);
  const shell::FileDialogRequest& request = bench.services.save_requests[0];
  // The suggested name is a full path; its last part is the card's name with today's date worked
  // in by DatedName.
  EXPECT_TRUE(request.initial_name.ends_with(
      "/" + shell::DatedName("俳句カード.png", store::Today())))
      << request.initial_name;
  EXPECT_TRUE(request.confirm_overwrite);
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].second, "*.png");

  card->click();
  EXPECT_EQ(bench.services.Texts().back(), "カードを保存しました\r" + path);
  // Reading the picture back shows that a real image of the card's size was written, not merely
  // that the message said so.
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(),
            QSize(kCardWidth, kCardHeight));
  card->click();
  // rfind from position 0 is a test for a prefix. What follows the first line of the message is
  // left open.
  EXPECT_EQ(
      bench.services.Texts().back().rfind("カードを保存できませんでした\r", 0),
      0u);
  // The clipboard keeps the poem's one line.
  EXPECT_EQ(bench.services.clipboard,
            std::vector<std::string>{"雪だるま、誕生日会、雪だるま"});

  app.settings.HaikuNaka = "3";  // no word of 3 sounds: no poem, no card
  Click(kHaikuForm, "cmdStart");
  EXPECT_FALSE(card->isEnabled());
}

TEST_F(HaikuScreensTest, TheNotebookShowsThePoemsNewestFirst) {
  OpenFromMenu(kHaikuForm);
  Click(kHaikuForm, "cmdNote");
  ASSERT_TRUE(runtime->IsVisible(kHaikuNoteForm));
  // The same pointer is used again after cmdEnd and a second visit, so leaving the notebook must
  // hide the form and not destroy it.
  auto* note = Child<QPlainTextEdit>(kHaikuNoteForm, "txtNote");
  EXPECT_EQ(note->toPlainText().toStdString(), kEmptyNotebook);
  Click(kHaikuNoteForm, "cmdEnd");
  EXPECT_TRUE(runtime->IsVisible(kHaikuForm));
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));

  Click(kHaikuForm, "cmdStart");
  // The poet is taken from the settings when a poem is made, so the first poem stays ぽりん's and the
  // second is たま's. The names then show the order of the two.
  app.settings.MyName = "たま";
  Click(kHaikuForm, "cmdStart");
  Click(kHaikuForm, "cmdNote");
  const std::string text = note->toPlainText().toStdString();
  // A smaller offset means nearer the top. If たま were missing, find would give npos, the largest
  // value, and the check would fail.
  EXPECT_LT(text.find("たま"), text.find("ぽりん"));
  EXPECT_NE(text.find("　　誕生日会（たんじょうびかい）"), std::string::npos);
  EXPECT_NE(Text(kHaikuNoteForm, "lblFile").find("俳句ノート.txt"),
            std::string::npos);
}

TEST(NotebookTextTest, DayPoetAndLinesWithTheirReadings) {
  using namespace std::chrono_literals;
  // The middle line is spelled just as it is read, so its reading in brackets is left out; the
  // other two lines show theirs.
  const Poem poem{2026y / 12 / 20,
                  "ぽりん",
                  "冬",
                  {{{"雪だるま", "ゆきだるま"},
                    {"ちょこれーと", "ちょこれーと"},
                    {"雪", "ゆき"}}}};
  // Two poems are needed to see the blank line, which separates poems and does not follow the last
  // one.
  EXPECT_EQ(NotebookText({poem, poem}),
            "2026年12月20日　ぽりん\n"
            "　　雪だるま（ゆきだるま）\n"
            "　　ちょこれーと\n"
            "　　雪（ゆき）\n"
            "\n"
            "2026年12月20日　ぽりん\n"
            "　　雪だるま（ゆきだるま）\n"
            "　　ちょこれーと\n"
            "　　雪（ゆき）\n");
  EXPECT_EQ(NotebookText({}), kEmptyNotebook);
}

// いいえ counts as a press of the はいく button: one poem on the clipboard, one busy spell, and the
// screen stays. はい composes nothing and clears Prepared.
TEST_F(HaikuScreensTest, EndQuestionYesReturnsToTheMenuNoComposesAgain) {
  OpenFromMenu(kHaikuForm);
  services.answers = {shell::kIdNo};
  Click(kHaikuForm, "cmdEnd");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text,
            "え、もう終わり(;_;)\r本当に終わるなら「はい」\r"
            "「いいえ」で、またはじめるよ(^^)");
  EXPECT_EQ(services.messages[0].flags, 36);
  EXPECT_EQ(services.clipboard.size(), 1u);
  EXPECT_EQ(services.busy_calls, 1);
  EXPECT_TRUE(runtime->IsVisible(kHaikuForm));
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));

  services.answers = {shell::kIdYes};
  Click(kHaikuForm, "cmdEnd");
  EXPECT_FALSE(Haiku()->Prepared());
  EXPECT_TRUE(runtime->IsVisible(kMenuForm));
  EXPECT_FALSE(runtime->IsVisible(kHaikuForm));
  // The form is hidden but still loaded, so the fresh greeting on the next visit comes from the
  // cleared Prepared and not from a newly built screen.
  EXPECT_TRUE(runtime->IsLoaded(kHaikuForm));
  EXPECT_EQ(services.clipboard.size(), 1u);

  // The next visit greets afresh.
  OpenFromMenu(kHaikuForm);
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(9)"), "");
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(2)"),
            "俳句だか川柳だかわからんと怒らないでね(^_^;)");
}

TEST_F(HaikuScreensTest, ClosingTheWindowShowsTheMenuAndGreetsNextTime) {
  Screen* haiku = OpenFromMenu(kHaikuForm);
  // Closing the window unloads the form, while はい to the end question merely hides it.
  haiku->close();
  EXPECT_TRUE(runtime->IsVisible(kMenuForm));
  EXPECT_FALSE(runtime->IsLoaded(kHaikuForm));
  // Unloaded, it keeps nothing of its visit.
  EXPECT_EQ(Haiku(), nullptr);

  // While the program shuts down, a closing screen must not bring the menu back. The menu is
  // hidden first so that its return would be noticed.
  app.flags.ShuttingDown = true;
  runtime->Hide(kMenuForm);
  OpenFromMenu(kHaikuForm)->close();
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));
}

TEST_F(HaikuScreensTest, MethodScreenShowsTheListsAndTheSettings) {
  Screen* rule = OpenFromMenu(kHaikuRuleForm);
  EXPECT_EQ(rule->windowTitle().toStdString(), "ワドリミナ　（俳句のルール）");
  QComboBox* mae = Child<QComboBox>(kHaikuRuleForm, "cmbMae");
  // The counts come from the fixture's lists: four methods for the first part and six season
  // choices.
  ASSERT_EQ(mae->count(), 4);
  EXPECT_EQ(mae->itemText(0).toStdString(), "適当");
  EXPECT_EQ(mae->itemText(3).toStdString(), "2の3");
  EXPECT_EQ(Child<QComboBox>(kHaikuRuleForm, "cmbAtoKigo")->count(), 6);
  EXPECT_EQ(Current("cmbMae"), "一語");
  EXPECT_EQ(Current("cmbMaeKigo"), "(なし)");
  EXPECT_EQ(Current("cmbNakaKigo"), "(なし)");
  const char* guidance[] = {"lblGuidance(0)", "lblGuidance(1)",
                            "lblGuidance(2)", "lblGuidance(3)"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(kHaikuRuleForm, guidance[i]), kGuidanceLines[i]);
  }
  // The blanks are full-width and written as escapes, so that their number, five, can be read and
  // checked.
  EXPECT_EQ(Text(kHaikuRuleForm, "lblGuidance(1)"),
            "\u3000\u3000\u3000\u3000\u3000と俳句を作成出来ません。");
}

TEST_F(HaikuScreensTest, TwoNamedSeasonWordsWarnAndCancelSavesNothing) {
  OpenFromMenu(kHaikuRuleForm);
  // The method is changed together with the seasons, so cancelling can be seen to hold back the
  // whole form and not just the season that caused the warning.
  Choose("cmbMae", "～の");
  Choose("cmbMaeKigo", "春");
  Choose("cmbNakaKigo", "夏");
  services.answers = {shell::kIdCancel};
  Click(kHaikuRuleForm, "cmdOK");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "季語が２ヶ所以上あります");
  EXPECT_EQ(services.messages[0].flags, 33);
  // After the cancel neither the memory nor the file has changed, yet the screen stays open with
  // the choices as made, ready to be corrected.
  EXPECT_EQ(app.settings.HaikuMae, "一語");
  EXPECT_EQ(app.settings.MaeKigo, "(なし)");
  EXPECT_EQ(Stored("俳句１季語"), "(なし)");
  EXPECT_EQ(Stored("俳句１段落"), "一語");
  EXPECT_TRUE(runtime->IsVisible(kHaikuRuleForm));
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));
  EXPECT_EQ(Current("cmbMaeKigo"), "春");
  EXPECT_EQ(Current("cmbMae"), "～の");

  services.answers = {shell::kIdOk};
  Click(kHaikuRuleForm, "cmdOK");
  EXPECT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(Stored("俳句１季語"), "春");
  EXPECT_EQ(Stored("俳句２季語"), "夏");
  EXPECT_EQ(Stored("俳句１段落"), "～の");
  EXPECT_EQ(app.settings.NakaKigo, "夏");
  EXPECT_FALSE(runtime->IsVisible(kHaikuRuleForm));
  EXPECT_TRUE(runtime->IsVisible(kMenuForm));

  OpenFromMenu(kHaikuForm);
  // Two different seasons do not make a haiku title: with 春 and 夏 the heading stays 川柳.
  EXPECT_EQ(Text(kHaikuForm, "lblTitle"), "ぽりんの川柳");
}

TEST_F(HaikuScreensTest, OneSeasonWordAndOneIgnoredGiveNoWarning) {
  OpenFromMenu(kHaikuRuleForm);
  // (無視) does not count as a named season, so with 秋 there is one and no warning comes. It does
  // keep the title at 川柳; the next test has (なし) in its place and gets 俳句(秋).
  Choose("cmbMaeKigo", "(無視)");
  Choose("cmbAtoKigo", "秋");
  Click(kHaikuRuleForm, "cmdOK");
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(Stored("俳句３季語"), "秋");
  OpenFromMenu(kHaikuForm);
  EXPECT_EQ(Text(kHaikuForm, "lblTitle"), "ぽりんの川柳");
}

TEST_F(HaikuScreensTest, FromTheHaikuScreenSavingRetitlesAndGreetsAgain) {
  OpenFromMenu(kHaikuForm);
  Click(kHaikuForm, "cmdStart");
  Click(kHaikuForm, "cmdRule");
  EXPECT_TRUE(runtime->IsVisible(kHaikuRuleForm));
  // The method screen opens over the haiku screen without hiding it, and saving gives way to that
  // screen instead of the menu.
  EXPECT_TRUE(runtime->IsVisible(kHaikuForm));
  Choose("cmbMaeKigo", "(なし)");
  Choose("cmbAtoKigo", "秋");
  Click(kHaikuRuleForm, "cmdOK");
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));
  EXPECT_FALSE(runtime->IsVisible(kHaikuRuleForm));
  EXPECT_EQ(Text(kHaikuForm, "lblTitle"), "ぽりんの俳句(秋)");
  // The haiku screen is active again, so it has greeted afresh.
  EXPECT_TRUE(Haiku()->Prepared());
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(9)"), "");
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(2)"),
            "俳句だか川柳だかわからんと怒らないでね(^_^;)");
  // The poem before, with its season, went with the greeting: no card of it.
  EXPECT_FALSE(Child<QPushButton>(kHaikuForm, "cmdCard")->isEnabled());
  EXPECT_FALSE(Haiku()->composer().KeptPoem());
  Click(kHaikuForm, "cmdStart");
  // The last part now asks for 秋. 秋祭り has the 5 sounds it needs; かまきり is an autumn word too, but
  // with 4 sounds it cannot fill the line.
  EXPECT_EQ(services.clipboard.back(), "雪だるま、誕生日会、秋祭り");
  ASSERT_TRUE(Haiku()->composer().KeptPoem());
  EXPECT_EQ(Haiku()->composer().KeptPoem()->season, "秋");
}

TEST_F(HaikuScreensTest,
       GivingUpSavesNothingAndTheNextOpeningShowsTheSettings) {
  OpenFromMenu(kHaikuForm);
  Click(kHaikuForm, "cmdStart");
  Click(kHaikuForm, "cmdRule");
  Choose("cmbNaka", "3の4");
  Choose("cmbNakaKigo", "冬");
  Click(kHaikuRuleForm, "cmdEnd");
  // The choices lived in the combo boxes alone; neither the settings nor the file took them.
  EXPECT_EQ(app.settings.HaikuNaka, "一語");
  EXPECT_EQ(Stored("俳句２段落"), "一語");
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));
  // やめた keeps the poem on the haiku screen.
  EXPECT_EQ(Text(kHaikuForm, "lblMyWord(9)"),
            "「はいく」ボタンを押したらもう一句詠みます");
  Click(kHaikuForm, "cmdRule");
  // The form was used before with other choices, so showing it again has to set the boxes from the
  // settings anew.
  EXPECT_EQ(Current("cmbNaka"), "一語");
  EXPECT_EQ(Current("cmbNakaKigo"), "(なし)");

  // Closed with its window's control, it gives way to the haiku screen.
  runtime->Find(kHaikuRuleForm)->close();
  EXPECT_FALSE(runtime->IsVisible(kMenuForm));
  runtime->Find(kHaikuForm)->close();
  EXPECT_TRUE(runtime->IsVisible(kMenuForm));
}

TEST_F(HaikuScreensTest, ASettingOutsideTheListIsOfferedAndKept) {
  // This value is not among the three rows for the last part. The screen has to offer it as an
  // extra row, or pressing OK would replace a setting the user never touched.
  app.settings.HaikuAto = "5の0";
  OpenFromMenu(kHaikuRuleForm);
  EXPECT_EQ(Current("cmbAto"), "5の0");
  Click(kHaikuRuleForm, "cmdOK");
  EXPECT_EQ(app.settings.HaikuAto, "5の0");
  // Three rows of the list and the extra one.
  EXPECT_EQ(Child<QComboBox>(kHaikuRuleForm, "cmbAto")->count(), 4);
  app.settings.HaikuAto = "一語";
  runtime->Show(kHaikuRuleForm);
  // With a listed value in the settings, the next showing drops the extra row, so such rows do not
  // pile up from visit to visit.
  EXPECT_EQ(Child<QComboBox>(kHaikuRuleForm, "cmbAto")->count(), 3);
}

}  // namespace
}  // namespace wadorimina::haiku
