#include "shiritori/tail.h"

#include <gtest/gtest.h>

namespace wadorimina::shiritori {
namespace {

TEST(TailOfTest, GivesTheCharacterTheNextWordBeginsWith) {
  struct {
    const char* reading;
    const char* tail;
  } cases[] = {
      // The long mark gives the character before it, the half-width one too.
      {"ぎたー", "た"},
      {"こーひｰ", "ひ"},
      // A final small kana grows; one inside does not matter.
      {"いしゃ", "や"},
      {"らっこ", "こ"},
      {"きっ", "つ"},
      {"あぁ", "あ"},
      {"いぃ", "い"},
      {"うぅ", "う"},
      {"えぇ", "え"},
      {"おぉ", "お"},
      {"きゅ", "ゆ"},
      {"きょ", "よ"},
      // One character is its own tail.
      {"き", "き"},
      {"ー", "ー"},
      {"ゃ", "ゃ"},
      // The mark keeps a small kana small.
      {"しゃー", "ゃ"},
      {"ちぇー", "ぇ"},
      // ん is a tail like any other; judging it is not TailOf's part.
      {"ぱん", "ん"},
      // Katakana is left alone.
      {"ガッキャ", "ャ"},
      {"う゛", "゛"},
      {"'", "'"},
      {"", ""},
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
