#include "shiritori/word_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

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
  EXPECT_FALSE(Words().EndsWithoutN(12345));
  const SaidBefore said = Words().NotYetSaidByKey(12345);
  EXPECT_FALSE(said.not_yet);
  EXPECT_EQ(said.turn, 0);
  EXPECT_EQ(said.name, "");
  const ReadWordResult read = Words().ReadWord(12345);
  EXPECT_FALSE(read.found);
  EXPECT_EQ(read.word, "");
  EXPECT_EQ(read.reading, "");
}

TEST_F(WordChoiceTest, EndsWithoutNLooksOnlyAtHiraganaN) {
  file.AddWord("パン", "ぱン");
  file.AddWord("パン", "ぱん");
  EXPECT_TRUE(Words().EndsWithoutN(KidOf("ぱン", "パン")));
  EXPECT_FALSE(Words().EndsWithoutN(KidOf("ぱん", "パン")));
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

}  // namespace
}  // namespace wadorimina::shiritori
