// UTF-8 <-> code points. The rule code works on code points so that a
// "character" means what the player sees, not a byte.
#pragma once

#include <string>
#include <string_view>

namespace wadorimina::reading {

// Malformed bytes decode to U+FFFD, one per bad byte.
std::u32string ToU32(std::string_view utf8);
std::string ToU8(std::u32string_view text);
std::string ToU8(char32_t c);

// Counts characters, not bytes.
std::size_t CharCount(std::string_view utf8);

}  // namespace wadorimina::reading
