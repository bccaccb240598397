/*
 * Converts readings between half and full width and between katakana and hiragana, and holds the
 * small checks for typed text and number keys. The conversions work on UTF-32, so one element is
 * one code point; the UTF-8 functions decode, convert and encode again. NormalizeReading chains
 * them, to full width, then katakana, then hiragana, and compares the last two steps to find
 * characters that do not belong in a reading.
 */
#include "reading/kana.h"

#include <array>

#include "reading/utf8.h"

namespace wadorimina::reading {
namespace {

// Full-width forms of U+FF61..U+FF9F, in order.
constexpr std::array<char32_t, 63> kHalfToFull = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ',
    U'ャ', U'ュ', U'ョ', U'ッ', U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ',
    U'キ', U'ク', U'ケ', U'コ', U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ',
    U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ', U'ネ', U'ノ', U'ハ', U'ヒ', U'フ',
    U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ', U'ユ', U'ヨ', U'ラ',
    U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', U'゛', U'゜'};

constexpr char32_t kHalfVoiced = U'\uFF9E';
constexpr char32_t kHalfSemiVoiced = U'\uFF9F';

// The voiced form of a full-width katakana, or 0 where JIS X 0208 has none.
char32_t Voiced(char32_t c) {
  if (c == U'ウ') return U'ヴ';
  if ((c >= U'カ' && c <= U'ヂ') || (c >= U'ツ' && c <= U'ド')) {
    // カ..チ and ツ..ト alternate plain and voiced (ッ breaks the run).
    const char32_t base = c >= U'ツ' ? U'ツ' : U'カ';
    // Both runs start on a plain kana, so an even distance is plain: カ (0) gives ガ, while ガ (1)
    // gives 0.
    return (c - base) % 2 == 0 ? c + 1 : 0;
  }
  // This row goes in threes, plain, voiced, semi-voiced: ヒ is 3 from ハ, so it gives ビ.
  if (c >= U'ハ' && c <= U'ホ') return (c - U'ハ') % 3 == 0 ? c + 1 : 0;
  return 0;
}

char32_t SemiVoiced(char32_t c) {
  if (c >= U'ハ' && c <= U'ホ') return (c - U'ハ') % 3 == 0 ? c + 2 : 0;
  return 0;
}

constexpr char32_t kSmallNotCounted[] = {U'ゃ', U'ゅ', U'ょ', U'ぁ',
                                         U'ぃ', U'ぅ', U'ぇ', U'ぉ'};

}  // namespace

std::u32string ToFullWidth(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c >= 0xFF61 && c <= 0xFF9F) {
      const char32_t full = kHalfToFull[c - 0xFF61];
      // A mark that does not combine, as in ｱﾞ, is left for the next round and comes out as its
      // own ゛.
      if (i + 1 < text.size()) {
        const char32_t mark = text[i + 1];
        const char32_t combined = mark == kHalfVoiced       ? Voiced(full)
                                  : mark == kHalfSemiVoiced ? SemiVoiced(full)
                                                            : 0;
        if (combined != 0) {
          out.push_back(combined);
          ++i;
          continue;
        }
      }
      out.push_back(full);
    } else if (c == U' ') {
      out.push_back(U'\u3000');
    } else if (c >= 0x21 && c <= 0x7E) {
      out.push_back(c + 0xFEE0);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FullWidthNumber(std::int64_t number) {
  return ToU8(ToFullWidth(ToU32(std::to_string(number))));
}

std::u32string ToKatakana(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) {
    // ゔ (U+3094) lies just past the range and stays as it is, which makes NormalizeReading refuse
    // it.
    if ((c >= 0x3041 && c <= 0x3093) || c == U'ゝ' || c == U'ゞ') c += 0x60;
  }
  return out;
}

std::u32string ToHiragana(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if ((c >= 0x30A1 && c <= 0x30F3) || c == U'ヽ' || c == U'ヾ') {
      out.push_back(c - 0x60);
    } else if (c == U'ヴ') {
      out.push_back(U'う');
      out.push_back(U'゛');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string ToHiragana(std::string_view utf8) {
  return ToU8(ToHiragana(ToU32(utf8)));
}

std::string NormalizeReading(std::string_view text) {
  const std::u32string kata = ToKatakana(ToFullWidth(ToU32(text)));
  const std::u32string hira = ToHiragana(kata);
  std::size_t j = 0;
  // A character that ToHiragana left alone refuses the whole text, as 漢 or ヵ does; only ー may
  // stay.
  for (char32_t c : kata) {
    const char32_t h = j < hira.size() ? hira[j] : 0;
    if (h == c) {
      if (c != U'ー') return {};
    } else if (c == U'ヴ') {
      if (j + 1 >= hira.size() || hira[j] != U'う' || hira[j + 1] != U'゛') {
        return {};
      }
      // ヴ fills two places in hira, う and ゛, so j moves one further to stay level with kata.
      ++j;
    }
    ++j;
  }
  return ToU8(hira);
}

// っ, ー and ん do count: きょう gives 2, きって gives 3.
std::int32_t CountSounds(std::string_view reading) {
  std::int32_t n = 0;
  for (char32_t c : ToU32(reading)) {
    bool counted = true;
    for (char32_t small : kSmallNotCounted) counted &= c != small;
    if (counted) ++n;
  }
  return n;
}

std::string FixLongVowelMark(std::string_view reading) {
  std::u32string text = ToU32(reading);
  for (char32_t& c : text) {
    if (c == U'ｰ') c = U'ー';
  }
  return ToU8(text);
}

bool FilterDigitKey(std::int16_t& key_code, const std::function<void()>& beep) {
  if (key_code <= 31) return true;
  if (key_code >= '0' && key_code <= '9') return true;
  // Calling an empty std::function throws, so it is tested first; the key is cancelled with or
  // without a beep.
  if (beep) beep();
  key_code = 0;
  return false;
}

}  // namespace wadorimina::reading
