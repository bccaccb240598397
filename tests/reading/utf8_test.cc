/*
 * Byte strings, many of them ill-formed, check that decoding replaces bad bytes with U+FFFD
 * instead of failing, and that encoding never writes a surrogate or a value above U+10FFFF. The
 * counting and reading functions from kana.h run on the same kind of bytes, so they must agree
 * with ToU32 about where each character ends.
 */
#include "reading/utf8.h"

#include <gtest/gtest.h>

#include "reading/kana.h"

namespace wadorimina::reading {
namespace {

TEST(ToU32, IllFormedBytesBecomeOneReplacementPerMaximalSubpart) {
  struct {
    const char* name;
    std::string bytes;
    std::u32string expected;
  } kCases[] = {
      {"well formed", "aあ𠀋", U"aあ𠀋"},
      {"overlong あ", "\xF0\x83\x81\x82", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong NUL", std::string("\xC0\x80", 2), U"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"F5 never leads", "\xF5\x80", U"\uFFFD\uFFFD"},
      {"lone continuation", "\xBF", U"\uFFFD"},
      // A cut sequence is one maximal subpart: one replacement, then the
      // character that cut it.
      {"cut before ASCII",
       "\xE3\x81"
       "a",
       U"\uFFFDa"},
      {"cut at the end", "い\xE3\x81", U"い\uFFFD"},
      {"cut four-byte",
       "\xF0\xA0\x80"
       "い",
       U"\uFFFDい"},
      {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToU32(c.bytes), c.expected);
    // One decoder for every count: characters, sounds and the first one.
    EXPECT_EQ(CharCount(c.bytes), c.expected.size());
    // This equality holds because no case contains a small kana, and each U+FFFD counts as one
    // sound.
    EXPECT_EQ(CountSounds(c.bytes), static_cast<int>(c.expected.size()));
    // A bad first byte comes back as the encoded U+FFFD, not as the raw byte.
    EXPECT_EQ(FirstChar(c.bytes), ToU8(c.expected.substr(0, 1)));
  }
}

TEST(ToU32, NothingIllFormedBecomesKana) {
  // These four bytes are あ (U+3042) padded to an overlong form; a lenient decoder would accept
  // them as kana.
  EXPECT_EQ(NormalizeReading("\xF0\x83\x81\x82"), "");
  // The length 5 is three bytes of い plus the two bad ones.
  EXPECT_EQ(NormalizeReading(std::string("い\xC0\x80", 5)), "");
}

TEST(Utf8, RoundTripsAndCountsCharacters) {
  const std::string text = "あaｱ😀";
  EXPECT_EQ(ToU8(ToU32(text)), text);
  EXPECT_EQ(CharCount(text), 4u);
  // A cut sequence is one maximal subpart, so one replacement.
  EXPECT_EQ(ToU32(std::string("\xE3\x81")), std::u32string(1, U'\uFFFD'));
}

TEST(ToU8, WritesOnlyWellFormedText) {
  EXPECT_EQ(ToU8(char32_t{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(ToU8(char32_t{0x110000}), "\xEF\xBF\xBD");
  EXPECT_EQ(ToU8(U"いぬ"), "いぬ");
}

TEST(CountSounds, DoesNotWrapOnALongText) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "あ";
  // 40000 is above 32767, so a signed 16-bit counter would turn negative here.
  EXPECT_EQ(CountSounds(text), 40000);
  EXPECT_EQ(CharCount(text), 40000u);
}

}  // namespace
}  // namespace wadorimina::reading
