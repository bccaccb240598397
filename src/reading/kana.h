// The reading rules: conversions over the kana of JIS X 0208, and the small
// rules that the screens share for typed readings and number boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace wadorimina::reading {

// Half-width katakana (with their voiced and semi-voiced marks folded into
// one character where JIS X 0208 has one) and ASCII become full width.
std::u32string ToFullWidth(std::u32string_view text);
// A number as the screens show counts to a child: "１２", "－３".
std::string FullWidthNumber(std::int64_t number);
// Hiragana U+3041..U+3093 and ゝゞ become katakana; everything else stays.
std::u32string ToKatakana(std::u32string_view text);
// Katakana U+30A1..U+30F3 and ヽヾ become hiragana, ヴ becomes う゛;
// ヵ ヶ and kana outside JIS X 0208 stay unchanged.
std::u32string ToHiragana(std::u32string_view text);

// UTF-8 conveniences over the conversions above.
std::string ToHiragana(std::string_view utf8);

// The hiragana form of a typed reading, or "" when it holds anything but
// kana and ー.
std::string NormalizeReading(std::string_view text);

// Sounds of a reading: every character but the small ゃゅょぁぃぅぇぉ.
// Wider than the 16 bits of 発音数, so a long text cannot wrap.
std::int32_t CountSounds(std::string_view reading);

// Replaces each half-width ｰ with ー; nothing else changes.
std::string FixLongVowelMark(std::string_view reading);

// Lets control keys (code <= 31, negatives too) and ASCII digits through.
// Anything else beeps, is cancelled (key_code = 0) and gives false.
bool FilterDigitKey(std::int16_t& key_code, const std::function<void()>& beep);

}  // namespace wadorimina::reading
