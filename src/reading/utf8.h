// UTF-8 <-> code points. The rule code works on code points so that a
// "character" means what the player sees, not a byte. Every byte string is
// decoded here and nowhere else, so counts and conversions always agree.
#pragma once

#include <string>
#include <string_view>

namespace wadorimina::reading {

// Strict: an overlong form, a surrogate, a code point above U+10FFFF or a
// cut sequence becomes U+FFFD, one per maximal subpart (as Unicode
// recommends), so "\xF0\x83\x81\x82" is four of them, never "あ".
std::u32string ToU32(std::string_view utf8);
std::string ToU8(std::u32string_view text);
std::string ToU8(char32_t c);

// Counts characters as ToU32 decodes them, not bytes.
std::size_t CharCount(std::string_view utf8);

// The first character as ToU32 decodes it, re-encoded ("" for "").
std::string FirstChar(std::string_view utf8);

}  // namespace wadorimina::reading
