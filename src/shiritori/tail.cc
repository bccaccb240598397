/*
 * Finds the characters that link one word to the next, working on whole code points rather than
 * UTF-8 bytes.
 */
#include "shiritori/tail.h"

#include "reading/utf8.h"

namespace wadorimina::shiritori {

namespace {

// Characters not listed, such as ゎ or small katakana, come back unchanged.
char32_t LargeForm(char32_t c) {
  switch (c) {
    case U'ゃ':
      return U'や';
    case U'ゅ':
      return U'ゆ';
    case U'ょ':
      return U'よ';
    case U'っ':
      return U'つ';
    case U'ぁ':
      return U'あ';
    case U'ぃ':
      return U'い';
    case U'ぅ':
      return U'う';
    case U'ぇ':
      return U'え';
    case U'ぉ':
      return U'お';
    default:
      return c;
  }
}

}  // namespace

std::string TailOf(std::string_view reading) {
  const std::u32string text = reading::ToU32(reading);
  if (text.empty()) return "";
  // Returning here keeps a lone っ small and guarantees two characters for the size() - 2 below.
  if (text.size() == 1) return reading::ToU8(text[0]);
  const char32_t last = text.back();
  if (last == U'ー' || last == U'ｰ')
    return reading::ToU8(text[text.size() - 2]);
  return reading::ToU8(LargeForm(last));
}

std::string HeadOf(std::string_view reading) {
  return reading::FirstChar(reading);
}

}  // namespace wadorimina::shiritori
