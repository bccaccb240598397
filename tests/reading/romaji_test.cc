#include "reading/romaji.h"

#include <gtest/gtest.h>

#include <set>

#include "reading/kana.h"

namespace wadorimina::reading {
namespace {

TEST(RomajiToHiragana, WordsAsChildrenTypeThem) {
  struct {
    const char* input;
    const char* expected;
  } kCases[] = {
      {"ringo", "りんご"},
      {"kitte", "きって"},
      {"shinbun", "しんぶん"},
      {"sinbun", "しんぶん"},
      {"shimbun", "しんぶん"},  // Hepburn's m before b
      {"kin'en", "きんえん"},
      {"kinen", "きねん"},
      {"ja", "じゃ"},
      {"zya", "じゃ"},
      {"jya", "じゃ"},
      {"xtu", "っ"},
      {"ltu", "っ"},
      {"ko-hi-", "こーひー"},
      // nn before a vowel: Hepburn's ん + n row; before a consonant or at
      // the end, the input methods' ん.
      {"konnichiwa", "こんにちわ"},
      {"konnnichiha", "こんにちは"},
      {"ringonn", "りんごん"},
      {"hon'ya", "ほんや"},
      {"honya", "ほにゃ"},
      // Hepburn, kunrei and input-method spellings of one word.
      {"tsukue", "つくえ"},
      {"tukue", "つくえ"},
      {"chizu", "ちず"},
      {"tizu", "ちず"},
      {"fune", "ふね"},
      {"hune", "ふね"},
      {"jisho", "じしょ"},
      {"zisyo", "じしょ"},
      {"matcha", "まっちゃ"},
      {"maccha", "まっちゃ"},
      {"kyuuri", "きゅうり"},
      {"wo", "を"},
      {"vaiorin", "う゛ぁいおりん"},
      {"pa-thi-", "ぱーてぃー"},
      // Case and full-width letters do not matter.
      {"RINGO", "りんご"},
      {"Ringo", "りんご"},
      {"ｒｉｎｇｏ", "りんご"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RomajiToHiragana(c.input), std::optional<std::string>(c.expected))
        << "input: " << c.input;
  }
}

TEST(RomajiToHiragana, TextThatIsNotRomajiThroughoutIsLeftToTheKanaRules) {
  const char* kCases[] = {
      "",   "-",  "'",  "りんご", "ringoりんご", "ring o", "ringo1", "cat",
      "qq", "ky", "'a", "ringo!", "犬",          "xyz",    "ｶﾞｯｺｳ",
  };
  for (const char* input : kCases) {
    EXPECT_EQ(RomajiToHiragana(input), std::nullopt) << "input: " << input;
  }
}

TEST(RomajiSpellings, EveryRowIsOneSpellingOfAReading) {
  std::set<std::string_view> seen;
  for (const RomajiSpelling& s : RomajiSpellings()) {
    SCOPED_TRACE(std::string(s.romaji));
    EXPECT_TRUE(seen.insert(s.romaji).second) << "spelled twice";
    // The kana is a reading as the game stores it, the v row as typed ヴ.
    std::string typed(s.kana);
    if (typed.starts_with("う゛")) typed.replace(0, 6, "ヴ");
    EXPECT_EQ(NormalizeReading(typed), s.kana);
    if (s.romaji == "-") continue;  // needs a letter beside it
    EXPECT_EQ(RomajiToHiragana(s.romaji), std::string(s.kana));
    // And the same after a vowel, where no rule of the loop interferes.
    EXPECT_EQ(RomajiToHiragana("a" + std::string(s.romaji)),
              "あ" + std::string(s.kana));
  }
}

TEST(FromRomaji, RomajiBecomesHiraganaAndAnythingElseStaysAsTyped) {
  struct {
    const char* input;
    const char* expected;
  } kCases[] = {
      {"neko", "ねこ"},   {"ネコ", "ネコ"},         {"ｺｰﾋｰ", "ｺｰﾋｰ"},
      {"ne ko", "ne ko"}, {"nekoねこ", "nekoねこ"}, {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FromRomaji(c.input), c.expected) << "input: " << c.input;
  }
}

}  // namespace
}  // namespace wadorimina::reading
