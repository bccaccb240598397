// The judges of a shiritori word in one place. The game's verdicts, the
// hints, the computer's choice and the draw it hands the store all ask these,
// so that a rule edited here changes all of them at once.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/store.h"

namespace wadorimina::shiritori {

// reading begins with the tail of before (TailOf, tail.h), exactly: a voiced
// kana, or the katakana of the same sound, is another character.
bool FollowsOn(std::string_view before, std::string_view reading);

// The reading has length characters, each counted alone (small kana and the
// long mark too); length 0 allows any.
bool HasLength(std::string_view reading, int length);

// Only the hiragana ん loses.
bool EndsInN(std::string_view reading);

// The part of speech names a noun (名詞) or a proper name (固有). A word with
// none, as the game learns the player's words, is no noun.
bool IsNoun(std::optional<std::string_view> part_of_speech);

// The earlier use of the pair of reading and writing, or nullptr: the same
// reading written otherwise is another word.
const store::HistoryRow* SaidIn(std::span<const store::HistoryRow> history,
                                std::string_view word,
                                std::string_view reading);

// What loses the game for a word that follows on. The judges run in this
// order and the first fault stops them.
enum class Fault { kNone, kLength, kEndsInN, kSaidBefore };

// The word's own faults, length and ん, for a word not yet asked about the
// history.
Fault FirstFault(int length, std::string_view reading);

// All three; said_before() is asked only when the others pass, as it costs
// a search of the history.
template <typename SaidBefore>
Fault FirstFault(int length, std::string_view reading,
                 SaidBefore&& said_before) {
  const Fault own = FirstFault(length, reading);
  if (own != Fault::kNone) return own;
  return said_before() ? Fault::kSaidBefore : Fault::kNone;
}

// The words the computer may draw: beginning with head (any word when unset),
// of length characters (0: any) and, with noun_only, nouns. The store applies
// the filter; which words it takes is decided here.
store::ShiritoriFilter DrawFilter(std::optional<std::string> head, int length,
                                  bool noun_only);

}  // namespace wadorimina::shiritori
