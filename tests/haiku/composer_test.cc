// The composer driven without a window: methods, season-word choices, the
// draw order, the two columns with their scrolling and the clipboard.
#include "haiku/composer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reading/kana.h"
#include "shell/scripted_services.h"
#include "store/word_records.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace wadorimina::haiku {
namespace {

using namespace std::chrono_literals;
using std::chrono::year_month_day;

using store::Text;

// Runs the composer with a recording view, scripted services and a temporary data file, so poems
// are composed without a window. Tests fill the word and method tables, set a method and a season
// word for each of the three segments, then usually call StartHaikuScreen and ComposeHaiku and
// read back the rows, the clipboard and the spoken text. Seeding app.random makes the draws
// repeatable, and some tests replay a seed in a second generator to pin the number and order of
// draws. Parsing, titles and single segments are also tested directly.
class RecordingView : public HaikuView {
 public:
  void SetTitle(const std::string& text) override { title = text; }
  void SetRow(int row, const std::string& word,
              const std::string& talk) override {
    // at() throws for a row outside the array, so a composer that scrolls wrongly fails the test
    // instead of writing past the end.
    words.at(row) = word;
    talks.at(row) = talk;
  }
  void FocusStart() override { ++focus_moves; }
  void SetRowPictures(int row, const std::string& p,
                      const std::string&) override {
    pictures.at(row) = p;
  }

  std::string title;
  std::array<std::string, kRowCount> pictures;
  std::array<std::string, kRowCount> words;
  std::array<std::string, kRowCount> talks;
  int focus_moves = 0;
};

class ComposerTest : public ::testing::Test {
 protected:
  // The defaults are one whole word per segment with season words ignored. With a single word of
  // each needed length the poem is then fully determined, and a test changes only the setting it
  // is about.
  ComposerTest() {
    app.data.DataFilePath = file.path();
    app.data.DataFile = file.Reopen();
    app.services = &services;
    app.settings.MyName = "ぽりん";
    app.settings.HaikuMae = "一語";
    app.settings.HaikuNaka = "一語";
    app.settings.HaikuAto = "一語";
    app.settings.MaeKigo = "(無視)";
    app.settings.NakaKigo = "(無視)";
    app.settings.AtoKigo = "(無視)";
    app.random.Seed(12345);
  }

  void Word(const std::string& word, const std::string& reading,
            const Text& part_of_speech = std::nullopt,
            const Text& season_word = std::nullopt) {
    // A word saved twice would not return kAdded, so a test that repeats an entry by mistake is
    // reported here. ASSERT_EQ leaves only this helper; the calling test runs on.
    ASSERT_EQ(
        store::SaveWord(app.db(), word, reading, part_of_speech, season_word),
        store::WriteResult::kAdded);
  }
  // Rows are numbered from 1 in the order given. The particle list may be shorter than the
  // methods, or absent: rows beyond its end are stored with false.
  void Methods(store::ListTable table, const std::vector<Text>& methods,
               const std::vector<bool>& particle = {}) {
    int order = 1;
    for (std::size_t i = 0; i < methods.size(); ++i) {
      app.db().AddListRow(table, methods[i], order++,
                          i < particle.size() && particle[i]);
    }
  }
  // A vocabulary with one or a few words per sound count and season word.
  void SmallVocabulary() {
    Word("春", "はる", "名詞", "春");
    Word("夏", "なつ", "名詞", "夏");
    Word("犬", "いぬ", "名詞");
    Word("猫", "ねこ");
    Word("桜", "さくら", "名詞", "春");
    Word("ああ", "ああ", "独立語");
    Word("おはよう", "おはよう", "独立語");
    Word("友達", "ともだち", "名詞");
    Word("かまきり", "かまきり", std::nullopt, "秋");
    Word("かぶとむし", "かぶとむし", "名詞", "夏");
    Word("雪だるま", "ゆきだるま", "名詞", "冬");
    // Seven sounds, not eight characters: the small ょ belongs to じ, so this word fits the middle
    // segment.
    Word("誕生日会", "たんじょうびかい", "名詞");
  }

  testing::TempDataFile file;
  shell::ScriptedServices services;
  RecordingView view;
  shell::AppContext app;
  std::chrono::year_month_day today = 2026y / 12 / 20;
  // The date is asked for through the lambda, so a test can change today after the composer is
  // built. The composer refers to the members above it and therefore has to stay declared after
  // them.
  HaikuComposer composer{app, view, [this] { return today; }};
};

struct SegmentCase {
  const char* name;
  Method method;
  int sounds;
  const char* season;
  // Every text the segment may come out as; empty: the segment fails.
  std::set<std::string> allowed;
};

TEST_F(ComposerTest, SegmentMethodsAndSeasonChoices) {
  SmallVocabulary();
  // Two cases by their numbers: ～の in 5 sounds leaves 5 - 1 = 4 for the word, which allows 友達 and
  // かまきり but not おはよう, a 独立語. The method 3 is read as both first and last count, so 桜 (3 sounds)
  // appears twice with nothing between, whatever total was asked for.
  const SegmentCase cases[] = {
      {"one word of the segment's length", "一語", 7, "(無視)", {"誕生日会"}},
      {"one word, season words left out", "一語", 5, "(なし)", {}},
      {"one word with the named season word", "一語", 5, "冬", {"雪だるま"}},
      {"tilde: a shorter word, no 独立語, then the particle",
       "～の",
       5,
       "(無視)",
       {"友達の", "かまきりの"}},
      {"tilde with (なし): Null 品詞 allowed, season words not",
       "～の",
       5,
       "(なし)",
       {"友達の"}},
      {"two words, both without a season word",
       "2の2",
       5,
       "(なし)",
       {"犬の犬", "犬の猫", "猫の犬", "猫の猫", "ああの犬", "ああの猫",
        "犬のああ", "猫のああ", "ああのああ"}},
      {"two words, both carrying the named season word",
       "2の2",
       5,
       "春",
       {"春の春"}},
      {"two words, one side missing", "2の3", 5, "夏", {}},
      {"count 0 means no word on that side", "0の3", 5, "春", {"の桜"}},
      {"one character gives both counts and no joiner", "3", 6, "春", {"桜桜"}},
      {"other characters count 0", "xのy", 5, "(無視)", {"の"}},
      {"an empty method gives an empty segment", "", 5, "(無視)", {""}},
      {"a Null method gives an empty segment", std::nullopt, 5, "(無視)", {""}},
      {"no word of the length", "一語", 6, "(無視)", {}},
  };
  for (const SegmentCase& c : cases) {
    // Several seeds reach different words of the same case. The check is that no draw falls
    // outside the allowed set, not that every allowed text turns up.
    for (int seed = 1; seed <= 12; ++seed) {
      app.random.Seed(seed);
      auto segment =
          ComposeSegment(app.db(), app.random, c.method, c.sounds, c.season);
      if (c.allowed.empty()) {
        // The message after << is evaluated only when the expectation fails, and then segment
        // holds a value, so reading its text is valid.
        EXPECT_FALSE(segment) << c.name << ": " << segment->text;
        continue;
      }
      ASSERT_TRUE(segment) << c.name;
      EXPECT_TRUE(c.allowed.count(segment->text))
          << c.name << ": " << segment->text;
    }
  }
}

TEST_F(ComposerTest, SegmentReadingJoinsTheReadings) {
  SmallVocabulary();
  // Only 春 has two sounds and this season word, so both sides draw it and the reading becomes はる +
  // の + はる. The joiner goes into the reading as well as the text.
  auto segment = ComposeSegment(app.db(), app.random, "2の2", 5, "春");
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->reading, "はるのはる");
  segment = ComposeSegment(app.db(), app.random, "～よ", 5, "秋");
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->text, "かまきりよ");
  EXPECT_EQ(segment->reading, "かまきりよ");
}

TEST_F(ComposerTest, SeasonWordWithApostropheIsAValueNotSql) {
  Word("雛祭り", "ひなまつり", "名詞", "ひな'祭り");
  Word("花火", "はなびたいかい", "名詞", "夏");
  Word("蛙", "かえるのうた");
  // 雛祭り is the only word here with five sounds, and its own season word contains an apostrophe. It
  // must be found by that exact value, while the two SQL fragments must match nothing.
  for (const char* season :
       {"ひな'祭り", "' OR 1=1 --", "'); DROP TABLE Ｔ言葉;"}) {
    auto word = PickRandomWord(app.db(), app.random, 5, season, false);
    if (std::string(season) == "ひな'祭り") {
      ASSERT_TRUE(word);
      EXPECT_EQ(word->text, "雛祭り");
    } else {
      EXPECT_FALSE(word) << season;
    }
  }
  // All three words are still counted, so the DROP TABLE text was compared as a value and never
  // run as a statement.
  EXPECT_EQ(app.db().CountWords(), 3);
}

TEST(ParseMethodTest, WordsAndJoiningTextOfEachKindOfMethod) {
  struct {
    Method method;
    int sounds;
    int a;
    const char* join;
    int b;
    bool after_particle;
  } kCases[] = {
      {"一語", 7, 7, "", 0, false},
      {"～の", 5, 4, "の", 0, true},
      {"～よ", 5, 4, "よ", 0, true},
      {"3の4", 7, 3, "の", 4, false},
      {"2と3", 5, 2, "と", 3, false},
      {"5", 5, 5, "", 5, false},  // one digit is both ends
      {std::nullopt, 5, 0, "", 0, false},
      {"", 5, 0, "", 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.method.value_or("<Null>"));
    // Only 一語 and the ～ methods use the sound total: ～の in 5 gives a word of 4. For 3の4 the counts
    // come from the first and last characters and the text between them is the joiner.
    const MethodParts parts = ParseMethod(c.method, c.sounds);
    EXPECT_EQ(parts.a, c.a);
    EXPECT_EQ(parts.join, c.join);
    EXPECT_EQ(parts.b, c.b);
    EXPECT_EQ(parts.after_particle, c.after_particle);
  }
}

TEST(EndsWithParticleTest, Cases) {
  const struct {
    Method method;
    bool expected;
  } cases[] = {
      {std::nullopt, false}, {"", false},     {"～の", true},  {"～", true},
      {"20", true},          {"2の0", true},  {"0", true},     {"2 0", false},
      {"2　0", false},       {"2の2", false}, {"一語", false}, {"適当", false},
      {"1 の0", false},      {"20 ", false},
  };
  // In these cases the answer is true for a method starting with ～, or for one ending in 0 that
  // contains no blank. A half-width or full-width blank anywhere turns it false, as 2 0 and 1 の0
  // show.
  for (const auto& c : cases) {
    EXPECT_EQ(EndsWithParticle(c.method), c.expected)
        << (c.method ? *c.method : "(none)");
  }
}

TEST(SeasonWordCountTest, CountsFirstNamedAndTitle) {
  const struct {
    const char *a, *b, *c;
    int count;
    const char* first;
    const char* title;
  } cases[] = {
      {"(なし)", "(なし)", "秋", -1, "秋", "ぽりんの俳句(秋)"},
      {"春", "(なし)", "(なし)", -1, "春", "ぽりんの俳句(春)"},
      {"(無視)", "(なし)", "秋", 1, "秋", "ぽりんの川柳"},
      {"(なし)", "(なし)", "(なし)", 0, "", "ぽりんの川柳"},
      {"(無視)", "(無視)", "(無視)", 0, "", "ぽりんの川柳"},
      {"春", "(なし)", "夏", 2, "春", "ぽりんの川柳"},
      {"春", "夏", "冬", 3, "春", "ぽりんの川柳"},
      {"(なし)", "", "(なし)", -1, "", "ぽりんの俳句()"},
  };
  // The count is -1 when exactly one segment names a season word and the other two are (なし); only
  // then is the title 俳句. One named beside (無視) counts 1 and gives 川柳. An empty text counts as
  // named, hence the title with empty brackets.
  for (const auto& c : cases) {
    EXPECT_EQ(CountSeasonWords(c.a, c.b, c.c), c.count) << c.a << c.b << c.c;
    EXPECT_EQ(FirstNamedSeasonWord(c.a, c.b, c.c), c.first);
    store::Settings s;
    s.MyName = "ぽりん";
    s.MaeKigo = c.a;
    s.NakaKigo = c.b;
    s.AtoKigo = c.c;
    EXPECT_EQ(HaikuTitle(s, 2026y / 12 / 20), c.title);
  }
}

TEST_F(ComposerTest, PickSegmentMethodDrawsOnlyConcreteMethods) {
  using store::ListTable;
  // A fixed setting is used as it is, even one the lists do not hold.
  EXPECT_EQ(
      PickSegmentMethod(app.db(), app.random, "7の7", MethodQuery::kFirst),
      Method("7の7"));
  // Only the 適当 row (or no row) falls back to 一語.
  Methods(ListTable::kHaikuMethods1, {"適当"});
  EXPECT_EQ(
      PickSegmentMethod(app.db(), app.random, "適当", MethodQuery::kFirst),
      Method("一語"));
  EXPECT_EQ(
      PickSegmentMethod(app.db(), app.random, "適当", MethodQuery::kMiddle),
      Method("一語"));

  Methods(ListTable::kHaikuMethods2, {"適当", "一語", std::nullopt, "3の3"});
  std::set<Method> drawn;
  // With two concrete methods, 200 draws practically always show both, and the fixture's fixed
  // seed makes the outcome the same on each run.
  for (int i = 0; i < 200; ++i) {
    drawn.insert(
        PickSegmentMethod(app.db(), app.random, "適当", MethodQuery::kMiddle));
  }
  // A Null row never passes the query's <> '適当'.
  EXPECT_EQ(drawn, (std::set<Method>{"一語", "3の3"}));

  Methods(ListTable::kHaikuMethods3, {"適当", "一語", "～よ", "2の2"},
          {false, false, true, true});
  std::set<Method> particle;
  std::set<Method> any;
  for (int i = 0; i < 200; ++i) {
    // The stored particle flag decides, not the method's text: 2の2 is flagged and so can be drawn
    // here, although EndsWithParticle returns false for it.
    particle.insert(PickSegmentMethod(app.db(), app.random, "適当",
                                      MethodQuery::kLastWithParticle));
    any.insert(
        PickSegmentMethod(app.db(), app.random, "適当", MethodQuery::kLast));
  }
  EXPECT_EQ(particle, (std::set<Method>{"～よ", "2の2"}));
  EXPECT_EQ(any, (std::set<Method>{"一語", "～よ", "2の2"}));
}

TEST_F(ComposerTest, RandomDrawsComeMethodThenFirstThenSecondWord) {
  using store::HaikuFilter;
  Methods(store::ListTable::kHaikuMethods1, {"適当", "2の2", "3の1"});
  // The groups differ in size: four words of two sounds, two of one and three of three. A draw
  // made in another order or over another range would therefore soon give a different poem.
  for (const char* r : {"いぬ", "ねこ", "とり", "さる"}) Word(r, r);
  for (const char* r : {"か", "て"}) Word(r, r);
  for (const char* r : {"さくら", "つばめ", "すずめ"}) Word(r, r);
  app.settings.HaikuMae = "適当";

  for (int seed = 1; seed <= 20; ++seed) {
    // A second generator with the same seed repeats the expected calls: one index for the method,
    // one among the words for the first side, one among those for the second. The order of these
    // statements is the order being tested, so they cannot be rearranged.
    shell::Random reference(seed);
    const std::vector<Text> methods = {"2の2", "3の1"};
    const std::string method = *methods[reference.Index(2)];
    const int a = method == "2の2" ? 2 : 3;
    const int b = method == "2の2" ? 2 : 1;
    const HaikuFilter fa{a, "(無視)", false};
    const HaikuFilter fb{b, "(無視)", false};
    const auto w1 = app.db().FindWordByKid(*app.db().HaikuWordAt(
        fa, reference.Index(app.db().CountHaikuWords(fa))));
    const auto w2 = app.db().FindWordByKid(*app.db().HaikuWordAt(
        fb, reference.Index(app.db().CountHaikuWords(fb))));

    // Seeding comes before StartHaikuScreen, so the test also requires that preparing the screen
    // uses up no random number.
    app.random.Seed(seed);
    composer.StartHaikuScreen();
    composer.ComposeHaiku();
    // The middle segment finds no word: the clipboard holds the first one.
    EXPECT_EQ(services.clipboard.back(),
              w1->word + "の" + w2->word +
                  "、次の７文字の言葉を思い付かない、詠めませんでした")
        << seed;
  }
}

// Right after opening a large file, while its draw index is still being
// built, a word of a named season word is still one draw among the words
// that carry it.
TEST_F(ComposerTest, ASeasonWordRightAfterOpeningALargeFileIsOneDraw) {
  Word("桜", "さくら", "名詞", "春");
  Word("つくし", "つくし", std::nullopt, "春");
  Word("ひばり", "ひばり", "独立語", "春");
  Word("かえる", "かえる", "名詞", "夏");
  // The store is closed before the words are added through the file's path, and opened again for
  // each seed below so that each pick happens right after opening.
  app.data.DataFile.reset();
  testing::AddManyWords(file.path(), 20000);  // of three sounds, no season
  std::set<std::string> drawn;
  for (int seed = 1; seed <= 12; ++seed) {
    app.data.DataFile = file.Reopen({.kids_per_build_part = 100});
    app.random.Seed(seed);
    const auto word = PickRandomWord(app.db(), app.random, 3, "春", true);
    ASSERT_TRUE(word) << seed;
    drawn.insert(word->text);
    // The reference skips one number; if both generators then agree on the next, the pick cost
    // exactly one draw. ひばり carries 春 too but is a 独立語, which the last argument leaves out.
    shell::Random reference(seed);
    reference.Next();
    EXPECT_EQ(app.random.Next(), reference.Next()) << seed;
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"桜", "つくし"}));
}

TEST_F(ComposerTest, TenAttemptsEachDrawingANewMethod) {
  // Neither method finds a word, so each attempt costs exactly one draw.
  Methods(store::ListTable::kHaikuMethods1, {"適当", "一語", "2の3"});
  Word("桜", "さくら");
  app.settings.HaikuMae = "適当";
  app.random.Seed(99);
  composer.ComposeHaiku();

  shell::Random reference(99);
  // A word search without candidates takes no random number, so only the method draw of each
  // attempt has to be skipped here.
  for (int i = 0; i < kAttempts; ++i) reference.Next();
  EXPECT_EQ(app.random.Next(), reference.Next());
  ASSERT_EQ(services.clipboard.size(), 1u);
  EXPECT_EQ(services.clipboard[0],
            "最初の５文字の言葉を思い付かない、詠めませんでした");
}

TEST_F(ComposerTest, GreetingThenPoemThenFirstScrollAtTheLastSegment) {
  Word("雪だるま", "ゆきだるま", "名詞", "冬");
  Word("誕生日会", "たんじょうびかい");
  composer.StartHaikuScreen();
  EXPECT_EQ(view.title, "ぽりんの川柳");
  const std::array<std::string, kRowCount> greeting = {
      "",
      "",
      "俳句だか川柳だかわからんと怒らないでね(^_^;)",
      "いっしょけんめい考えるから",
      "",
      "「はいく」ボタンを押したら一句詠みます",
      "",
      "",
      "",
      ""};
  EXPECT_EQ(view.words, greeting);

  // The greeting ends on row 5, so these four lines fill rows 6 to 9. The next one finds no free
  // row and moves everything up by one.
  composer.ShowLine("");
  composer.ShowLine("では一句....");
  composer.ShowSegmentLine("  雪だるま", "  ゆきだるま");
  composer.ShowSegmentLine("    誕生日会", "    たんじょうびかい");
  EXPECT_EQ(view.words[0], "");
  EXPECT_EQ(view.words[9], "    誕生日会");
  composer.ShowSegmentLine("      雪だるま", "      ゆきだるま");
  EXPECT_EQ(view.words[0], "");  // the old row 1
  EXPECT_EQ(view.words[1], greeting[2]);
  EXPECT_EQ(view.words[8], "    誕生日会");
  EXPECT_EQ(view.talks[8], "    たんじょうびかい");
  EXPECT_EQ(view.words[9], "      雪だるま");
  EXPECT_EQ(view.talks[9], "      ゆきだるま");
  EXPECT_EQ(composer.LineCount(), 9);
}

TEST_F(ComposerTest, WholePoemRowsAndClipboard) {
  Word("雪だるま", "ゆきだるま", "名詞", "冬");
  Word("誕生日会", "たんじょうびかい");
  composer.StartHaikuScreen();
  composer.ComposeHaiku();
  // ComposeHaiku adds eight lines after row 5, which is four more than fit. The greeting's button
  // line therefore ends on row 1 and the three segments on rows 4 to 6.
  const std::array<std::string, kRowCount> words = {
      "",
      "「はいく」ボタンを押したら一句詠みます",
      "",
      "では一句....",
      "  雪だるま",
      "    誕生日会",
      "      雪だるま",
      "お粗末さま m(_ _)m",
      "",
      "「はいく」ボタンを押したらもう一句詠みます"};
  const std::array<std::string, kRowCount> talks = {"",
                                                    "",
                                                    "",
                                                    "",
                                                    "  ゆきだるま",
                                                    "    たんじょうびかい",
                                                    "      ゆきだるま",
                                                    "",
                                                    "",
                                                    ""};
  EXPECT_EQ(view.words, words);
  EXPECT_EQ(view.talks, talks);
  // The clipboard gets the bare texts joined with 、, without the indents that the rows show.
  EXPECT_EQ(services.clipboard,
            std::vector<std::string>{"雪だるま、誕生日会、雪だるま"});
  // Read aloud from its readings, once it is whole.
  EXPECT_EQ(services.spoken, std::vector<std::string>{
                                 "ゆきだるま、たんじょうびかい、ゆきだるま"});
  EXPECT_EQ(view.focus_moves, 1);

  // A new greeting blanks every row, scrolled ones included.
  composer.StartHaikuScreen();
  EXPECT_EQ(view.words[0], "");
  EXPECT_EQ(view.words[2], "俳句だか川柳だかわからんと怒らないでね(^_^;)");
  for (int row : {6, 7, 8, 9}) EXPECT_EQ(view.words[row], "") << row;
  for (const auto& talk : view.talks) EXPECT_EQ(talk, "");
}

// A segment's row shows the pictures of its words, and they scroll with it.
TEST_F(ComposerTest, SegmentRowsShowTheirWordsPictures) {
  Word("雪だるま", "ゆきだるま", "名詞", "冬");
  Word("誕生日会", "たんじょうびかい");
  app.db().PutPicture("雪だるま", "ゆきだるま", "⛄");
  composer.StartHaikuScreen();
  composer.ComposeHaiku();
  std::array<std::string, kRowCount> pictures;
  pictures[4] = "⛄";
  pictures[6] = "⛄";
  EXPECT_EQ(view.pictures, pictures);
  // One more line scrolls the rows once, taking the picture from row 4 to row 3. A plain line
  // brings no picture to the bottom row.
  composer.ShowLine("もう一行");
  EXPECT_EQ(view.pictures[3], "⛄");
  EXPECT_EQ(view.pictures[9], "");
}

TEST_F(ComposerTest, JiamariCountsTheWholeLastReading) {
  Word("雪だるま", "ゆきだるま");
  Word("誕生日会", "たんじょうびかい");
  Word("桜", "さくら");
  Word("星", "ほし");
  const struct {
    const char* last_method;
    const char* expected;
  } cases[] = {
      {"一語", "お粗末さま m(_ _)m"},
      {"3の2", "字余り。お粗末さま m(_ _)m"},
      {"3 2", "字余り。お粗末さま m(_ _)m"},  // a blank joiner is a sound too
      {"3", "字余り。お粗末さま m(_ _)m"},
      {"", "お粗末さま m(_ _)m"},
  };
  // The last segment should have five sounds. 3の2 gives さくら + の + ほし = 3 + 1 + 2 = 6, and 3 gives
  // さくら twice, also 6, so both are 字余り. An empty segment falls short and gets no such remark.
  for (const auto& c : cases) {
    app.settings.HaikuAto = c.last_method;
    composer.StartHaikuScreen();
    composer.ComposeHaiku();
    EXPECT_EQ(view.words[7], c.expected) << c.last_method;
  }
}

TEST_F(ComposerTest, NothingIsSaidWithTheVoiceOffOrWhenNoPoemCame) {
  Word("雪だるま", "ゆきだるま");
  Word("誕生日会", "たんじょうびかい");
  app.settings.Koe = false;
  composer.ComposeHaiku();
  // Three segments prove that a poem was made, so the silence comes from Koe being off. Below, the
  // voice is on again but no word is left, so silence there comes from the missing poem.
  ASSERT_EQ(composer.LastPoem().size(), 3u);
  app.settings.Koe = true;
  store::Store& db = app.db();
  db.DeleteAllWords();
  composer.ComposeHaiku();
  ASSERT_TRUE(composer.LastPoem().empty());
  EXPECT_TRUE(services.spoken.empty());
}

TEST_F(ComposerTest, EmptyMethodShowsOnlyTheIndent) {
  Word("雪だるま", "ゆきだるま");
  Word("誕生日会", "たんじょうびかい");
  app.settings.HaikuNaka = "";
  composer.StartHaikuScreen();
  composer.ComposeHaiku();
  EXPECT_EQ(view.words[5], "    ");
  EXPECT_EQ(view.talks[5], "    ");
  // An empty method counts as a segment that was found, not as a failure: the poem is completed
  // and the empty text leaves two 、 side by side.
  EXPECT_EQ(services.clipboard.back(), "雪だるま、、雪だるま");
}

TEST_F(ComposerTest, FailureInEachSegment) {
  Word("雪だるま", "ゆきだるま");
  Word("誕生日会", "たんじょうびかい");
  const struct {
    const char *mae, *naka, *ato;
    const char* line;
    const char* clip;
  } cases[] = {
      {"(なし)", "(なし)", "(なし)", nullptr, nullptr},
      {"冬", "(なし)", "(なし)", "最初の５文字の言葉を思い付かない(;_;)",
       "最初の５文字の言葉を思い付かない、詠めませんでした"},
      {"(無視)", "春", "(無視)", "次の７文字の言葉を思い付かない(;_;)",
       "雪だるま、次の７文字の言葉を思い付かない、詠めませんでした"},
      {"(無視)", "(無視)", "夏", "最後の５文字の言葉を思い付かない(;_;)",
       "雪だるま、誕生日会、最後の５文字の言葉を思い付かない、詠めませんでし"
       "た"},
  };
  for (const auto& c : cases) {
    app.settings.MaeKigo = c.mae;
    app.settings.NakaKigo = c.naka;
    app.settings.AtoKigo = c.ato;
    // The services and the view outlive each case, so what they recorded is cleared to let the
    // checks below count one poem only.
    services.clipboard.clear();
    view.focus_moves = 0;
    composer.StartHaikuScreen();
    composer.ComposeHaiku();
    // Success and failure both put exactly one text on the clipboard. On failure it starts with
    // the segments already found, followed by the apology.
    ASSERT_EQ(services.clipboard.size(), 1u);
    EXPECT_EQ(view.focus_moves, 1);
    if (!c.line) continue;  // the success case of the table
    EXPECT_EQ(services.clipboard[0], c.clip);
    EXPECT_EQ(view.words[9], "詠めませんでしたm(_ _)m");
    EXPECT_EQ(view.words[8], c.line);
    EXPECT_EQ(view.talks[8], "");
  }
}

TEST_F(ComposerTest, LastSegmentFollowsTheFirstSegmentsParticle) {
  using store::ListTable;
  Word("雪だるま", "ゆきだるま");
  Word("誕生日会", "たんじょうびかい");
  Word("星", "ほし");
  Word("かまきり", "かまきり");
  Methods(ListTable::kHaikuMethods3, {"適当", "一語", "～よ"},
          {false, false, true});
  app.settings.HaikuAto = "適当";
  const struct {
    const char* first_method;
    std::set<std::string> last;
  } cases[] = {
      {"20", {"      かまきりよ"}},
      {"2の0", {"      かまきりよ"}},
      {"2 0", {"      かまきりよ", "      雪だるま"}},
      {"2　0", {"      かまきりよ", "      雪だるま"}},
      {"一語", {"      かまきりよ", "      雪だるま"}},
  };
  // After 20 or 2の0 the last method is drawn only from rows flagged as particle, here ～よ, giving
  // かまきり + よ. With a blank in the method, or with 一語, 雪だるま is possible too; forty seeds are enough
  // to see both.
  for (const auto& c : cases) {
    app.settings.HaikuMae = c.first_method;
    std::set<std::string> seen;
    for (int seed = 1; seed <= 40; ++seed) {
      app.random.Seed(seed);
      composer.StartHaikuScreen();
      composer.ComposeHaiku();
      seen.insert(view.words[6]);
    }
    EXPECT_EQ(seen, c.last) << c.first_method;
  }
  // A fixed last method stays as it is after a particle.
  app.settings.HaikuMae = "20";
  app.settings.HaikuAto = "一語";
  composer.StartHaikuScreen();
  composer.ComposeHaiku();
  EXPECT_EQ(view.words[6], "      雪だるま");
}

TEST_F(ComposerTest, RandomWithOnlyTheRandomRowFallsBackToOneWord) {
  using store::ListTable;
  Word("雪だるま", "ゆきだるま");
  Word("誕生日会", "たんじょうびかい");
  Methods(ListTable::kHaikuMethods1, {"適当"});
  Methods(ListTable::kHaikuMethods3, {"適当"}, {true});
  app.settings.HaikuMae = "適当";
  app.settings.HaikuNaka = "適当";  // its list has no row at all
  app.settings.HaikuAto = "適当";
  composer.StartHaikuScreen();
  composer.ComposeHaiku();
  // 適当 itself is never drawn, so none of the lists offers a method and each segment uses 一語, with
  // 5, 7 and 5 sounds.
  EXPECT_EQ(services.clipboard.back(), "雪だるま、誕生日会、雪だるま");
}

TEST_F(ComposerTest, TodaysSeasonIsTheSeasonOfTheDayAPoemIsComposed) {
  Word("雪だるま", "ゆきだるま", "名詞", "冬");
  Word("桜餅", "さくらもち", "名詞", "春");
  Word("お正月", "おしょうがつ", "名詞", "新年");
  Word("誕生日会", "たんじょうびかい");
  // Five sounds: ちょ counts once and the long mark ー counts as one. It has no season word, so it is
  // the only word that fits the last segment under (なし).
  Word("チョコレート", "ちょこれーと");
  app.settings.MaeKigo = "今の季節";
  app.settings.NakaKigo = "(なし)";
  app.settings.AtoKigo = "(なし)";
  today = 2026y / 1 / 7;
  composer.StartHaikuScreen();
  EXPECT_EQ(view.title, "ぽりんの俳句(新年)");
  composer.ComposeHaiku();
  EXPECT_EQ(services.clipboard.back(), "お正月、誕生日会、チョコレート");
  // The screen was prepared on another day: the poem follows today.
  for (const auto& [day, word] :
       {std::pair{2026y / 2 / 3, "雪だるま、"}, {2026y / 2 / 4, "桜餅、"}}) {
    today = day;
    composer.ComposeHaiku();
    // rfind with position 0 can match only at the start, so this tests the first segment. 3
    // February still gives 冬 and 4 February already 春.
    EXPECT_EQ(services.clipboard.back().rfind(word, 0), 0u)
        << services.clipboard.back();
  }
}

TEST_F(ComposerTest, KeptPoemHasItsDayPoetSeasonAndReadings) {
  Word("雪だるま", "ゆきだるま", "名詞", "冬");
  Word("誕生日会", "たんじょうびかい");
  composer.ComposeHaiku();
  ASSERT_TRUE(composer.KeptPoem());
  const Poem& poem = *composer.KeptPoem();
  EXPECT_EQ(poem.date, 2026y / 12 / 20);
  EXPECT_EQ(poem.poet, "ぽりん");
  EXPECT_EQ(poem.season, "冬");  // the season word of 雪だるま
  EXPECT_EQ(poem.lines[0].text, "雪だるま");
  EXPECT_EQ(poem.lines[0].reading, "ゆきだるま");
  EXPECT_EQ(poem.lines[1].text, "誕生日会");
  EXPECT_EQ(poem.lines[1].reading, "たんじょうびかい");
  EXPECT_EQ(poem.lines[2].text, "雪だるま");

  app.settings.HaikuNaka = "3";  // no word of 3 sounds: no poem to keep
  composer.ComposeHaiku();
  // A failed attempt also clears the poem kept from the previous one, so a caller has to check
  // KeptPoem before using it.
  EXPECT_FALSE(composer.KeptPoem());
}

TEST_F(ComposerTest, PoemWithoutSeasonWordTakesTheSeasonOfItsDay) {
  Word("チョコレート", "ちょこれーと");
  Word("誕生日会", "たんじょうびかい");
  // 8 August is already autumn, which in the traditional calendar begins around 7 August. No word
  // here carries a season word, so the season can come only from the date.
  today = 2026y / 8 / 8;
  composer.ComposeHaiku();
  ASSERT_TRUE(composer.KeptPoem());
  EXPECT_EQ(composer.KeptPoem()->season, "秋");
}

}  // namespace
}  // namespace wadorimina::haiku
