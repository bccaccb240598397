// The entry of the registration screen, decided without widgets: what a
// look-up shows, which words of the same reading are listed, and what
// storing, deleting and clearing say. The screen shows the results.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/store.h"

namespace wadorimina::registration {

inline constexpr const char* kNewEntry = "新規登録";
inline constexpr const char* kKnownEntry = "更新削除";
inline constexpr const char* kClearQuestion = "クリアしてよいですか";
inline constexpr const char* kClearedMessage = "クリアしました";

// What the screen shows once the pair (reading, word) is decided.
struct EntryView {
  bool known = false;  // stored already: DEL stays enabled
  std::string mode;    // kNewEntry or kKnownEntry, for lblShubetsu
  int chars = 0;
  int sounds = 0;
  // A known pair's stored values as shown ("(なし)" for none); a new pair
  // leaves the lists as they are.
  std::optional<std::string> part_of_speech;
  std::optional<std::string> season_word;
};

// The look-up of a pair; the store's failures pass through.
EntryView DecideEntry(store::Store& db, const std::string& reading,
                      const std::string& word);

// The rows of the same-reading list for the entry: every word of the
// reading, ordered by writing; none (hide the list) when the reading is new
// or stored only with the writing typed.
std::vector<store::WordRow> SameReadingRows(store::Store& db,
                                            const std::string& word,
                                            const std::string& reading);

// Stores the entry as the screen shows it; nullopt when it was stored, else
// the message that says why not.
std::optional<std::string> SaveEntry(store::Store& db, const std::string& word,
                                     const std::string& reading,
                                     const std::string& part_of_speech,
                                     const std::string& season_word);

// Deletes the pair if it is stored; the message of a failure, else nullopt.
std::optional<std::string> DeleteEntry(store::Store& db,
                                       const std::string& reading,
                                       const std::string& word);

// Empties the word table; the message to show either way.
std::string ClearWords(store::Store& db);

}  // namespace wadorimina::registration
