// The live count beside the reading, as a table of readings.
#include "registration/sound_count.h"

#include <gtest/gtest.h>

namespace wadorimina::registration {
namespace {

TEST(SoundCountLineTest, CountsAsTheWordWouldBeStored) {
  const struct {
    const char* reading;
    const char* line;
  } cases[] = {
      {"", ""},
      {"か", "１音：５音まであと４音"},
      {"きゃべつ", "３音：５音まであと２音"},  // small ゃ is no sound
      {"がっこう", "４音：５音まであと１音"},  // small っ is one
      {"ゆきだるま", "５音：はいくの５音にぴったり"},
      {"こーひーや", "５音：はいくの５音にぴったり"},  // ー is one
      {"こｰひｰや", "５音：はいくの５音にぴったり"},    // half-width ｰ too
      {"う゛ぁいおりん", "６音：７音まであと１音"},
      {"たんじょうびかい", "７音：はいくの７音にぴったり"},
      {"キャベツ", "４音：５音まであと１音"},  // katakana ャ counts, as stored
      {"ちゅうがっこうせい", "８音：はいくには長すぎます"},
      {"あいうえおかきくけこさし", "１２音：はいくには長すぎます"},
      {"yukidaruma", "５音：はいくの５音にぴったり"},  // romaji as hiragana
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SoundCountLine(c.reading), c.line) << c.reading;
  }
}

}  // namespace
}  // namespace wadorimina::registration
