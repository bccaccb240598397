/*
 * Worked examples pin down how typed text becomes a stored hiragana reading, how its sounds are
 * counted, which key codes a digit box accepts, and how kana change width and script.
 * NormalizeReading answers with an empty string when it refuses a text, so one bad character
 * empties the whole result. The width and script conversions work on UTF-32, so their cases pass
 * through ToU32 and ToU8.
 */
#include "reading/kana.h"

#include <gtest/gtest.h>

#include "reading/utf8.h"

namespace wadorimina::reading {
namespace {

TEST(NormalizeReading, WorkedExamples) {
  struct {
    const char* input;
    const char* expected;
  } kCases[] = {
      {"いぬ", "いぬ"},
      {"ネコ", "ねこ"},
      {"ｺｰﾋｰ", "こーひー"},
      {"ヴァイオリン", "う゛ぁいおりん"},
      {"犬", ""},
      {"いぬ2", ""},
      {"ヶ", ""},
      {"", ""},
      // Half-width voiced and semi-voiced marks fold into one kana.
      {"ｶﾞｯｺｳ", "がっこう"},
      {"ﾊﾟﾝ", "ぱん"},
      {"ｳﾞｧ", "う゛ぁ"},
      {"ﾎﾞｰﾙ", "ぼーる"},
      // A mark that has no voiced kana to join stays a mark, not kana.
      {"ﾏﾞ", ""},
      {"ゝ", "ゝ"},
      {"ヽヾ", "ゝゞ"},
      {"ー", "ー"},
      // Kana outside JIS X 0208 are not converted, so they are refused.
      {"ゔ", ""},
      {"ヷ", ""},
      {"いぬ ", ""},
      {"い　ぬ", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(NormalizeReading(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(NormalizeReading, VuBecomesTwoCharacters) {
  // ヴ is stored as う plus a separate ゛, so six typed characters become seven.
  EXPECT_EQ(CharCount(NormalizeReading("ヴァイオリン")), 7u);
}

// Small vowels and small ゃゅょ in hiragana add nothing, while っ, ー, ん and a separate ゛ count one
// each: う゛ぁいおりん has seven characters but six sounds.
TEST(CountSounds, WorkedExamples) {
  struct {
    const char* input;
    int expected;
  } kCases[] = {
      {"きゃべつ", 3}, {"がっこう", 4},
      {"こーひー", 4}, {"う゛ぁいおりん", 6},
      {"", 0},         {"ゃゅょぁぃぅぇぉ", 0},
      {"ャ", 1},       {"しんぶん", 4},
      {"ABC", 3},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CountSounds(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(FixLongVowelMark, ReplacesOnlyTheHalfWidthMark) {
  EXPECT_EQ(FixLongVowelMark("こｰひｰ"), "こーひー");
  EXPECT_EQ(FixLongVowelMark("コーヒー"), "コーヒー");
  EXPECT_EQ(FixLongVowelMark("ｺｰﾋｰ"), "ｺーﾋー");
}

TEST(FilterDigitKey, LetsDigitsAndControlKeysThrough) {
  struct {
    std::int16_t key;
    bool passes;
    // The key is changed in place: a refused one becomes 0 and beeps once.
    std::int16_t after;
  } kCases[] = {
      {53, true, 53}, {48, true, 48},     {57, true, 57}, {97, false, 0},
      {8, true, 8},   {13, true, 13},     {-5, true, -5}, {31, true, 31},
      {32, false, 0}, {0x3042, false, 0},
  };
  for (const auto& c : kCases) {
    int beeps = 0;
    std::int16_t key = c.key;
    EXPECT_EQ(FilterDigitKey(key, [&] { ++beeps; }), c.passes) << c.key;
    EXPECT_EQ(key, c.after) << c.key;
    EXPECT_EQ(beeps, c.passes ? 0 : 1) << c.key;
  }
}

TEST(Conversions, FullWidthCoversAsciiAndHalfWidthKana) {
  EXPECT_EQ(ToU8(ToFullWidth(ToU32("a1 ｱ"))), "ａ１　ア");
  EXPECT_EQ(ToU8(ToFullWidth(ToU32("ｶﾞｷﾞｸﾞｹﾞｺﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾟﾌﾞﾍﾟﾎﾞ"))),
            "ガギグゲゴダヂヅデドバピブペボ");
  // Only hiragana and the iteration marks change to katakana.
  EXPECT_EQ(ToU8(ToKatakana(ToU32("ぁんゝゞゔー漢"))), "ァンヽヾゔー漢");
  // ヴ becomes two characters here, while ヵ, ヶ and ヷ stay katakana.
  EXPECT_EQ(ToU8(ToHiragana(ToU32("ァンヴヵヶヷ"))), "ぁんう゛ヵヶヷ");
}

}  // namespace
}  // namespace wadorimina::reading
