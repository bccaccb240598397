// The codec of the word-list files, against iconv itself.
#include "reading/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "reading/utf8.h"

namespace wadorimina::reading {
namespace {

TEST(Cp932, HalfWidthKatakanaWaveDashAndCharactersWithoutACode) {
  // ｶ is one byte in CP932; ～ (U+FF5E) is 81 60 there.
  EXPECT_EQ(Utf8ToCp932("ｶ"), std::string("\xB6"));
  EXPECT_EQ(Utf8ToCp932("～"), std::string("\x81\x60"));
  EXPECT_EQ(Cp932ToUtf8("\xB6\xDE"), std::string("ｶﾞ"));
  EXPECT_EQ(Cp932ToUtf8("\x82\xA0"), std::string("あ"));
  EXPECT_EQ(Utf8ToCp932("🐶"), std::nullopt);
  EXPECT_EQ(Utf8ToCp932("ゔ"), std::nullopt);
  EXPECT_EQ(Cp932ToUtf8("\x82"), std::nullopt);  // a lead byte alone
  EXPECT_FALSE(Cp932EncodesAll("🐶"));
  EXPECT_FALSE(Cp932EncodesAll("\xC0\x80"));  // overlong
}

// The conversion as iconv gives it, through a descriptor of the test's own.
std::optional<std::string> Iconv(const char* to, const char* from,
                                 const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* at = out.data();
  std::size_t out_left = out.size();
  const std::size_t r = iconv(cd, &in, &in_left, &at, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}
std::optional<std::string> IconvCp932(const std::string& utf8) {
  return Iconv("CP932", "UTF-8", utf8);
}
std::optional<std::string> IconvFromCp932(const std::string& bytes) {
  return Iconv("UTF-8", "CP932", bytes);
}

// The remembered characters behind the fast reading must agree with iconv
// for every code of one and two bytes, cold and warm, alone, cut short, and
// inside longer text.
TEST(Cp932, EveryOneAndTwoByteCodeReadsAsIconvSays) {
  std::string run;
  auto check = [&](const std::string& code) {
    const std::optional<std::string> expected = IconvFromCp932(code);
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(Cp932ToUtf8(code), expected);
      ASSERT_EQ(Cp932ToUtf8("a" + code + "b"),
                IconvFromCp932("a" + code + "b"));
    }
    if (expected) run += code;
    if (run.size() > 3000) {
      ASSERT_EQ(Cp932ToUtf8(run), IconvFromCp932(run));
      ASSERT_EQ(Cp932ToUtf8(run + "\x82"), std::nullopt) << "cut at the end";
      run.clear();
    }
  };
  for (int b = 0; b < 0x100; ++b) {
    SCOPED_TRACE(b);
    check(std::string(1, static_cast<char>(b)));
  }
  for (int code = 0; code < 0x10000; ++code) {
    SCOPED_TRACE(code);
    check(std::string{static_cast<char>(code >> 8), static_cast<char>(code)});
  }
  ASSERT_EQ(Cp932ToUtf8(run), IconvFromCp932(run));
}

// The remembered codes behind the fast conversion must agree with iconv for
// every character of the BMP, asked cold and again warm, alone and inside
// longer text.
TEST(Cp932, EveryBmpCharacterConvertsAsIconvSays) {
  std::string run;  // encodable characters, to convert together
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string text = ToU8(c);
    const std::optional<std::string> expected = IconvCp932(text);
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(Utf8ToCp932(text), expected) << std::hex << unsigned(c);
      ASSERT_EQ(Cp932EncodesAll("犬" + text), expected.has_value())
          << std::hex << unsigned(c);
    }
    if (expected) run += text;
    if (run.size() > 3000 || c == 0xFFFF) {
      ASSERT_EQ(Utf8ToCp932(run), IconvCp932(run)) << std::hex << unsigned(c);
      ASSERT_EQ(Utf8ToCp932(run + "🐶"), std::nullopt);
      run.clear();
    }
  }
}

}  // namespace
}  // namespace wadorimina::reading
