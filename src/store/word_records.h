// Single word records and the no-value converters the word screens share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"

namespace wadorimina::store {

inline constexpr std::string_view kNone = "(なし)";

// Adds the word, or changes the stored pair (reading, word). Counts come from
// the reading. Never fails towards the caller; the result is for those who
// want to tell the user (a value too wide for its column is refused).
WriteResult SaveWord(Store& store, std::string_view word,
                     std::string_view reading, const Text& part_of_speech,
                     const Text& season_word);

Text NullToNone(const Text& value);  // Null -> "(なし)"
Text NoneToNull(const Text& value);  // "" or "(なし)" -> Null
// Null when unset, Null, or only blanks (half-width or U+3000); otherwise
// the value untrimmed.
Text BlankToNull(const Text& value);

// Trims half-width and full-width blanks at both ends.
std::string TrimBlanks(std::string_view text);

}  // namespace wadorimina::store
