#include "shiritori/word_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "reading/utf8.h"
#include "store/word_records.h"
#include "support/temp_data_file.h"

namespace wadorimina::shiritori {
namespace {

int draws = 0;
std::optional<Kid> CountingDraw(store::Store& db, shell::Random& random,
                                const store::ShiritoriFilter& filter) {
  ++draws;
  return DrawByIndex(db, random, filter);
}

class WordChoiceTest : public ::testing::Test {
 protected:
  WordChoiceTest() {
    settings.MyName = "ぽりん";
    settings.YourName = "ぱむ";
    draws = 0;
  }
  GameStore Words() {
    return GameStore(file.store(), settings, random, CountingDraw);
  }
  Kid KidOf(const std::string& reading, const std::string& word) {
    return file.store().FindWord(reading, word)->kid;
  }
  std::string ReadingOf(std::optional<Kid> kid) {
    if (!kid) return "(no word)";
    return Words().ReadWord(*kid).reading;
  }

  testing::TempDataFile file;
  store::Settings settings;
  shell::Random random{20261220};
};

// Pearson's statistic of the counts against equal chances over cells.
double ChiSquare(const std::map<std::string, int>& counts, int total,
                 int cells) {
  const double expected = static_cast<double>(total) / cells;
  double chi = 0;
  for (const auto& [key, n] : counts) {
    chi += (n - expected) * (n - expected) / expected;
  }
  // Cells never drawn add their whole expectation.
  chi += (cells - static_cast<int>(counts.size())) * expected;
  return chi;
}

TEST_F(WordChoiceTest, EveryMatchingRowIsEquallyLikely) {
  // Six matching nouns of three characters beginning with か, among words
  // that miss by head, length or part of speech.
  for (const char* r :
       {"かえる", "かいこ", "かもめ", "からす", "かなぶ", "かつお"}) {
    file.AddWord(r, r, "名詞");
  }
  file.AddWord("かば", "かば", "名詞");
  file.AddWord("かめら", "かめら", "動詞");
  file.AddWord("かたな", "かたな");  // learned: no part of speech
  file.AddWord("さかな", "さかな", "名詞");
  settings.CntCapital = 3;
  settings.NounOnly = true;

  constexpr int kDraws = 60000;
  std::map<std::string, int> counts;
  for (int i = 0; i < kDraws; ++i) {
    ++counts[ReadingOf(Words().PickWordByHead("か", 3))];
  }
  std::set<std::string> drawn;
  for (const auto& [reading, n] : counts) drawn.insert(reading);
  EXPECT_EQ(drawn, (std::set<std::string>{"かいこ", "かえる", "かつお",
                                          "かなぶ", "かもめ", "からす"}));
  // 5 degrees of freedom, p = 0.001.
  EXPECT_LT(ChiSquare(counts, kDraws, 6), 20.52);

  // The reference draw over all rows agrees on the selection.
  std::set<std::string> by_rows;
  for (int i = 0; i < 2000; ++i) {
    by_rows.insert(
        ReadingOf(GameStore(file.store(), settings, random, DrawByRows)
                      .PickWordByHead("か", 3)));
  }
  EXPECT_EQ(by_rows, drawn);
}

TEST_F(WordChoiceTest, LengthZeroTakesEveryLength) {
  file.AddWord("き", "き");
  file.AddWord("たいやき", "たいやき");
  file.AddWord(
      "あ",
      "ながいながいことばのよみはさんじゅうもじをこえることもあるかもしれない");
  std::set<std::string> drawn;
  for (int i = 0; i < 500; ++i) drawn.insert(ReadingOf(Words().PickWord(0)));
  EXPECT_EQ(drawn.size(), 3u);
  drawn.clear();
  for (int i = 0; i < 200; ++i) drawn.insert(ReadingOf(Words().PickWord(4)));
  EXPECT_EQ(drawn, std::set<std::string>{"たいやき"});
}

TEST_F(WordChoiceTest, SayMojiLetsAboutOneChoiceInFiveTakeAnyLength) {
  file.AddWord("ねこ", "ねこ");
  file.AddWord("ねずみ", "ねずみ");
  settings.CntCapital = 3;
  settings.SayMoji = true;
  constexpr int kChoices = 20000;
  int short_words = 0;
  for (int i = 0; i < kChoices; ++i) {
    if (ReadingOf(Words().ChooseWord("ね")) == "ねこ") ++short_words;
  }
  // Any length one time in five, and then ねこ half the time: 10%.
  EXPECT_NEAR(short_words / static_cast<double>(kChoices), 0.10, 0.01);

  settings.SayMoji = false;
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(ReadingOf(Words().ChooseWord("ね")), "ねずみ");
}

TEST_F(WordChoiceTest, ElevenRefusalsGiveNoWord) {
  file.AddWord("みかん", "みかん");
  file.AddWord("みしん", "みしん");
  EXPECT_FALSE(Words().ChooseWord("み"));
  EXPECT_EQ(draws, 11);

  // A word already said is refused like one ending in ん.
  file.AddWord("みみ", "みみ");
  draws = 0;
  Words().RecordTurn("みみ", "みみ", 1);
  EXPECT_FALSE(Words().ChooseWord("み"));
  EXPECT_EQ(draws, 11);
}

TEST_F(WordChoiceTest, SayNAndSaySameLiftTheirRefusals) {
  file.AddWord("みかん", "みかん");
  file.AddWord("みみ", "みみ");
  Words().RecordTurn("みみ", "みみ", 1);

  settings.Say_N = true;
  EXPECT_EQ(ReadingOf(Words().ChooseWord("み")), "みかん");

  settings.Say_N = false;
  settings.SaySame = true;
  EXPECT_EQ(ReadingOf(Words().ChooseWord("み")), "みみ");

  // With both, a said word ending in ん is taken too.
  settings.Say_N = true;
  file.store().ClearHistory();
  file.store().DeleteWord("みみ", "みみ");
  Words().RecordTurn("みかん", "みかん", 1);
  EXPECT_EQ(ReadingOf(Words().ChooseWord("み")), "みかん");
}

TEST_F(WordChoiceTest, EmptySelectionGivesNoWordAtOnce) {
  EXPECT_FALSE(Words().ChooseWord(std::nullopt));
  EXPECT_EQ(draws, 1);
  file.AddWord("いぬ", "いぬ");
  draws = 0;
  EXPECT_FALSE(Words().ChooseWord("ぬ"));
  EXPECT_EQ(draws, 1);
}

TEST_F(WordChoiceTest, NounOnlyNeverSaysLearnedWords) {
  file.AddWord("ごりら",
               "ごりら");  // learned from the player: no part of speech
  file.AddWord("ごま", "ごま", "形容詞");
  settings.NounOnly = true;
  EXPECT_FALSE(Words().ChooseWord("ご"));
  file.AddWord("ごぼう", "ごぼう", "固有名詞");
  EXPECT_EQ(ReadingOf(Words().ChooseWord("ご")), "ごぼう");
}

TEST_F(WordChoiceTest, QuoteHeadIsAnOrdinaryCharacter) {
  file.AddWord("いぬ", "いぬ");
  EXPECT_FALSE(Words().PickWordByHead("'", 0));
  EXPECT_FALSE(Words().PickWordByHead("' OR 1=1 --", 0));
  file.AddWord("'あ", "'あ");
  EXPECT_EQ(ReadingOf(Words().PickWordByHead("'", 0)), "'あ");
}

TEST_F(WordChoiceTest, UnknownKeys) {
  EXPECT_FALSE(Words().Judge(12345));
  const SaidBefore said = Words().NotYetSaidByKey(12345);
  EXPECT_FALSE(said.not_yet);
  EXPECT_EQ(said.turn, 0);
  EXPECT_EQ(said.name, "");
  const ReadWordResult read = Words().ReadWord(12345);
  EXPECT_FALSE(read.found);
  EXPECT_EQ(read.word, "");
  EXPECT_EQ(read.reading, "");
}

TEST_F(WordChoiceTest, EndsInNLooksOnlyAtHiraganaN) {
  file.AddWord("パン", "ぱン");
  file.AddWord("パン", "ぱん");
  EXPECT_EQ(Words().Judge(KidOf("ぱン", "パン")), Fault::kNone);
  EXPECT_EQ(Words().Judge(KidOf("ぱん", "パン")), Fault::kEndsInN);
}

TEST_F(WordChoiceTest, HistoryNamesTheSpeakerByTurnAndWhoBegan) {
  for (bool saki : {true, false}) {
    settings.Saki = saki;
    file.store().ClearHistory();
    const char* readings[] = {"いか", "かい", "いし", "しか"};
    for (int turn = 1; turn <= 4; ++turn) {
      Words().RecordTurn(readings[turn - 1], readings[turn - 1], turn);
    }
    for (int turn = 1; turn <= 4; ++turn) {
      const SaidBefore said =
          Words().NotYetSaid(readings[turn - 1], readings[turn - 1]);
      EXPECT_FALSE(said.not_yet);
      EXPECT_EQ(said.turn, turn);
      const bool computer = saki == (turn % 2 == 1);
      EXPECT_EQ(said.name, computer ? "ぽりん" : "ぱむ") << saki << turn;
    }
  }
}

TEST_F(WordChoiceTest, OneStoreSeesItsOwnHistoryWrites) {
  file.AddWord("貝", "かい");
  const Kid kid = KidOf("かい", "貝");
  GameStore words = Words();
  EXPECT_TRUE(words.NotYetSaidByKey(kid).not_yet);
  words.RecordTurn("貝", "かい", 2);
  EXPECT_FALSE(words.NotYetSaidByKey(kid).not_yet);
  EXPECT_FALSE(words.ChooseWord("か"));
  words.ClearHistory();
  EXPECT_TRUE(words.NotYetSaid("貝", "かい").not_yet);
  EXPECT_EQ(ReadingOf(words.ChooseWord("か")), "かい");
}

TEST_F(WordChoiceTest, SameReadingOtherWritingIsAnotherWord) {
  file.AddWord("橋", "はし");
  file.AddWord("箸", "はし");
  Words().RecordTurn("橋", "はし", 3);
  EXPECT_FALSE(Words().NotYetSaid("橋", "はし").not_yet);
  EXPECT_TRUE(Words().NotYetSaid("箸", "はし").not_yet);
  EXPECT_TRUE(Words().NotYetSaidByKey(KidOf("はし", "箸")).not_yet);
  const SaidBefore said = Words().NotYetSaidByKey(KidOf("はし", "橋"));
  EXPECT_FALSE(said.not_yet);
  EXPECT_EQ(said.turn, 3);
  EXPECT_EQ(said.name, "ぱむ");

  // The same pair twice stays one entry with its first turn.
  Words().RecordTurn("橋", "はし", 5);
  EXPECT_EQ(Words().NotYetSaid("橋", "はし").turn, 3);
  EXPECT_EQ(file.store().History().size(), 1u);
}

TEST(RandomOrder, GivesEveryNumberOnceThenNothing) {
  shell::Random random(3);
  for (std::int64_t n : {0, 1, 2, 7, 100}) {
    RandomOrder order(random, n);
    std::set<std::int64_t> seen;
    while (const auto k = order.Next()) {
      EXPECT_TRUE(*k >= 0 && *k < n);
      EXPECT_TRUE(seen.insert(*k).second) << "twice: " << *k;
    }
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), n);
  }
}

TEST(RandomOrder, EveryNumberIsEquallyLikelyFirst) {
  shell::Random random(5);
  std::map<std::string, int> firsts;
  constexpr int kRuns = 6000;
  for (int i = 0; i < kRuns; ++i) {
    RandomOrder order(random, 6);
    order.Next();
    ++firsts[std::to_string(*order.Next())];  // the second, likewise
  }
  EXPECT_LT(ChiSquare(firsts, kRuns, 6), 20.5);  // p = 0.001 at 5 df
}

// い-words whose tails begin 4, 2 and 0 nouns; every other word is a noun
// that only sets those counts.
class StrengthTest : public WordChoiceTest {
 protected:
  StrengthTest() {
    for (const char* r : {"いか", "いす", "いぬ"}) file.AddWord(r, r, "名詞");
    for (const char* r : {"かさ", "かめ", "かに", "かば", "すし", "すな"}) {
      file.AddWord(r, r, "名詞");
    }
    file.AddWord("ぬう", "ぬう", "動詞");  // not a noun: does not count
  }
  std::map<std::string, int> Choices(store::Strength strength, int n = 300) {
    settings.Tsuyosa = strength;
    std::map<std::string, int> counts;
    for (int i = 0; i < n; ++i) ++counts[ReadingOf(Words().ChooseWord("い"))];
    return counts;
  }
};

TEST_F(StrengthTest, EachStrengthPrefersItsTails) {
  GameStore words = Words();
  EXPECT_EQ(words.NounsAfter("か"), 4);
  EXPECT_EQ(words.NounsAfter("す"), 2);
  EXPECT_EQ(words.NounsAfter("ぬ"), 0);

  // Three candidates are fewer than a strength weighs, so it always finds
  // the best; ふつう draws uniformly.
  EXPECT_EQ(Choices(store::Strength::kEasy),
            (std::map<std::string, int>{{"いか", 300}}));
  EXPECT_EQ(Choices(store::Strength::kStrong),
            (std::map<std::string, int>{{"いぬ", 300}}));
  const auto normal = Choices(store::Strength::kNormal, 3000);
  EXPECT_LT(ChiSquare(normal, 3000, 3), 13.8);  // p = 0.001 at 2 df
}

TEST_F(StrengthTest, TheBestWordAlreadySaidOrOfTheWrongLengthIsPassedOver) {
  Words().RecordTurn("いぬ", "いぬ", 1);
  EXPECT_EQ(Choices(store::Strength::kStrong),
            (std::map<std::string, int>{{"いす", 300}}));
  file.store().ClearHistory();
  file.AddWord("いかだ", "いかだ", "名詞");  // tail だ: no noun, but 3 long
  settings.CntCapital = 2;
  EXPECT_EQ(Choices(store::Strength::kStrong),
            (std::map<std::string, int>{{"いぬ", 300}}));
}

TEST_F(StrengthTest, HabitsKeepTheirRateAtEveryStrength) {
  // With Say_N the computer says a word ending in ん as often as it draws
  // one first, whatever its strength would prefer.
  file.AddWord("いくらかん", "いくらかん", "名詞");
  settings.Say_N = true;
  for (store::Strength strength :
       {store::Strength::kEasy, store::Strength::kNormal,
        store::Strength::kStrong}) {
    SCOPED_TRACE(std::string(store::StrengthText(strength)));
    const int n_words = Choices(strength, 4000)["いくらかん"];
    EXPECT_NEAR(n_words / 4000.0, 0.25, 0.03);
  }
}

// As many い-words as a strength weighs: every one of them is weighed,
// whichever is drawn first, so the one best word is always found.
TEST_F(WordChoiceTest, AStrengthWeighsAsManyWordsAsItSays) {
  // Middle characters only make the readings differ.
  const std::u32string middles =
      U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
      U"やゆよらりるれろわがぎぐげござじずぜぞだでどばびぶべぼぱぴぷぺぽ";
  struct Case {
    store::Strength strength;
    int words;
    const char* others_end;  // ぬ begins no noun, か one
    const char* best;
  };
  for (const Case& c :
       {Case{store::Strength::kEasy, kEasyCandidates, "ぬ", "いか"},
        Case{store::Strength::kStrong, kStrongCandidates, "か", "いぬ"}}) {
    SCOPED_TRACE(std::string(store::StrengthText(c.strength)));
    ASSERT_TRUE(file.store().DeleteAllWords());
    file.AddWord("かさ", "かさ", "名詞");
    file.AddWord(c.best, c.best, "名詞");
    for (int i = 0; i + 1 < c.words; ++i) {
      const std::string r = "い" + reading::ToU8(middles[i % middles.size()]) +
                            reading::ToU8(middles[i / middles.size()]) +
                            c.others_end;
      file.AddWord(r, r, "名詞");
    }
    settings.Tsuyosa = c.strength;
    std::map<std::string, int> counts;
    for (int i = 0; i < 300; ++i) {
      ++counts[ReadingOf(Words().ChooseWord("い"))];
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{c.best, 300}}));
  }
}

// Words of one tail are equals, whatever order the file keeps them in.
TEST_F(StrengthTest, AmongEqualBestWordsTheChoiceIsRandom) {
  file.AddWord("いる", "いる", "名詞");  // る, like ぬ, begins no noun
  const auto counts = Choices(store::Strength::kStrong, 2000);
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_NEAR(counts.at("いぬ") / 2000.0, 0.5, 0.05);
  EXPECT_NEAR(counts.at("いる") / 2000.0, 0.5, 0.05);
}

// The reply reads and judges the word it chose through the same GameStore.
TEST_F(StrengthTest, TheChosenWordReadsAsItself) {
  for (store::Strength strength :
       {store::Strength::kEasy, store::Strength::kStrong}) {
    SCOPED_TRACE(std::string(store::StrengthText(strength)));
    settings.Tsuyosa = strength;
    for (int i = 0; i < 50; ++i) {
      GameStore words = Words();
      const std::optional<Kid> kid = words.ChooseWord("い");
      ASSERT_TRUE(kid);
      const std::optional<store::WordRow> row =
          file.store().FindWordByKid(*kid);
      ASSERT_TRUE(row);
      const ReadWordResult said = words.ReadWord(*kid);
      EXPECT_EQ(said.reading, row->reading);
      EXPECT_EQ(said.word, row->word);
      EXPECT_EQ(words.Judge(*kid), Fault::kNone);
    }
  }
}

// Every hint passes every judge in force, and when few words do, the hints
// are exactly those words.
TEST_F(WordChoiceTest, HintsPassEveryJudgeInForce) {
  file.AddWord("犬", "いぬ", "名詞");
  file.AddWord("いす", "いす", "名詞");
  file.AddWord("いちご", "いちご", "名詞");
  file.AddWord("いるか", "いるか", "名詞");
  file.AddWord("いんかん", "いんかん", "名詞");  // ends in ん
  file.AddWord("いく", "いく", "動詞");
  file.AddWord("いのしし", "いのしし");  // learned: no part of speech
  file.AddWord("うし", "うし", "名詞");
  struct {
    const char* name;
    std::optional<std::string> head;
    int cnt_capital;
    bool noun_only;
    std::vector<std::string> said;
    std::set<std::string> passing;
  } kCases[] = {
      {"any length, any part of speech",
       "い",
       0,
       false,
       {},
       {"いぬ", "いす", "いちご", "いるか", "いく", "いのしし"}},
      {"two characters", "い", 2, false, {}, {"いぬ", "いす", "いく"}},
      {"nouns only", "い", 0, true, {}, {"いぬ", "いす", "いちご", "いるか"}},
      {"nouns of two characters, one said", "い", 2, true, {"いす"}, {"いぬ"}},
      {"three characters, nouns only", "い", 3, true, {}, {"いちご", "いるか"}},
      {"no head: the player begins",
       std::nullopt,
       2,
       true,
       {},
       {"いぬ", "いす", "うし"}},
      {"four characters: a learned word", "い", 4, false, {}, {"いのしし"}},
      {"a head no word begins with", "ぬ", 0, false, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    settings.CntCapital = static_cast<std::int16_t>(c.cnt_capital);
    settings.NounOnly = c.noun_only;
    file.store().ClearHistory();
    int turn = 0;
    for (const std::string& r : c.said) {
      const auto rows = file.store().WordsWithReading(r);
      Words().RecordTurn(rows.at(0).word, r, ++turn);
    }
    for (int round = 0; round < 20; ++round) {
      const std::vector<Kid> hints = Words().Hints(c.head, 3);
      std::set<std::string> got;
      for (Kid kid : hints) got.insert(ReadingOf(kid));
      EXPECT_EQ(got.size(), hints.size()) << "a word twice";
      EXPECT_EQ(hints.size(), std::min<std::size_t>(3, c.passing.size()));
      for (const std::string& r : got) EXPECT_TRUE(c.passing.count(r)) << r;
    }
  }
}

TEST_F(WordChoiceTest, HintsAreDrawnAtRandom) {
  for (const char* r : {"かい", "かさ", "かめ", "かに", "かば", "かお"}) {
    file.AddWord(r, r, "名詞");
  }
  std::map<std::string, int> shown;
  constexpr int kRounds = 2000;
  for (int i = 0; i < kRounds; ++i) {
    for (Kid kid : Words().Hints("か", 3)) ++shown[ReadingOf(kid)];
  }
  // Each word is among the three half the time.
  EXPECT_LT(ChiSquare(shown, 3 * kRounds, 6), 20.5);
}

}  // namespace
}  // namespace wadorimina::shiritori
