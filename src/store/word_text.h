// What a reading and a word may hold. One rule at the store's door, so that
// whatever the word table holds can be saved to a word-list file (Shift_JIS,
// one quoted record per line) and read back as the same words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"

namespace wadorimina::store {

enum class TextFault {
  kBlank,        // empty, or only spaces and U+3000
  kQuote,        // a double quote: no field can hold one
  kControl,      // a line break, a tab or another control character
  kUnencodable,  // a character Shift_JIS (CP932) has no code for
};

struct TextProblem {
  std::string_view column;  // 読み, 言葉, 品詞 or 季語
  TextFault fault;
};

// The first thing in the record that a word-list file could not carry. The
// part of speech and the season word may be Null or blank, never the
// reading or the word.
std::optional<TextProblem> CheckWordText(std::string_view word,
                                         std::string_view reading,
                                         const Text& part_of_speech,
                                         const Text& season_word);

// "読みに \" があります" and the like: one sentence, for the messages.
std::string TextProblemReason(const TextProblem& problem);

}  // namespace wadorimina::store
