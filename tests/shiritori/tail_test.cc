#include "shiritori/tail.h"

#include <gtest/gtest.h>

namespace wadorimina::shiritori {
namespace {

TEST(TailOfTest, GivesTheCharacterTheNextWordBeginsWith) {
  struct {
    const char* reading;
    const char* tail;
  } cases[] = {
      {"ぎたー", "た"},   // the long mark gives the character before it
      {"こーひｰ", "ひ"},  // half-width mark too
      {"いしゃ", "や"},   // a final small kana grows
      {"らっこ", "こ"},   // a small kana inside does not matter
      {"きっ", "つ"},    {"あぁ", "あ"}, {"いぃ", "い"},     {"うぅ", "う"},
      {"えぇ", "え"},    {"おぉ", "お"}, {"きゅ", "ゆ"},     {"きょ", "よ"},
      {"き", "き"},  // one character is its own tail
      {"ー", "ー"},      {"ゃ", "ゃ"},   {"しゃー", "ゃ"},  // the mark keeps a
                                                            // small kana small
      {"ちぇー", "ぇ"},  {"ぱん", "ん"}, {"ガッキャ", "ャ"},  // katakana is
                                                              // left alone
      {"う゛", "゛"},    {"'", "'"},     {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TailOf(c.reading), c.tail) << c.reading;
  }
}

TEST(HeadOfTest, IsTheFirstCharacter) {
  EXPECT_EQ(HeadOf("ゃくざい"), "ゃ");
  EXPECT_EQ(HeadOf("こ"), "こ");
  EXPECT_EQ(HeadOf(""), "");
}

}  // namespace
}  // namespace wadorimina::shiritori
