// Single word records and the no-value converters the word screens share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"

namespace wadorimina::store {

// How Null is shown and typed.
inline constexpr std::string_view kNone = kNoSeason;

// Adds the word, or changes the stored pair (reading, word). Counts come from
// the reading. Never fails towards the caller; the result is for those who
// want to tell the user (a value too wide for its column is refused).
WriteResult SaveWord(Store& store, std::string_view word,
                     std::string_view reading, const Text& part_of_speech,
                     const Text& season_word);

// The number of rows a random draw chooses from, 0 when none; the row drawn is
// then reached by its position from the first (Store::ShiritoriWordAt,
// Store::HaikuWordAt).
std::int64_t CountRecords(Store& store, const ShiritoriFilter& draw);
std::int64_t CountRecords(Store& store, const HaikuFilter& draw);

Text NullToNone(const Text& value);  // Null -> "(なし)"
Text NoneToNull(const Text& value);  // "" or "(なし)" -> Null
// Null when unset, Null, or only blanks (half-width or U+3000); otherwise
// the value untrimmed.
Text BlankToNull(const Text& value);

// Empty, or only half-width and full-width blanks: TrimBlanks(text).empty()
// without decoding.
bool IsBlank(std::string_view text);

// Trims half-width and full-width blanks at both ends.
std::string TrimBlanks(std::string_view text);

}  // namespace wadorimina::store
