/*
 * Turns the registration screen's look-up, save, delete and clear into store calls, and their
 * outcomes into values or messages to show. No state is kept between calls: each function works on
 * the store and the texts it is given. Looking up and listing let exceptions through, while
 * deleting turns them into a message.
 */
#include "registration/entry.h"

#include <exception>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/word_records.h"
#include "store/word_text.h"

namespace wadorimina::registration {

EntryView DecideEntry(store::Store& db, const std::string& reading,
                      const std::string& word) {
  EntryView view;
  const std::optional<store::WordRow> row = db.FindWord(reading, word);
  if (!row) {
    // A new pair has no row to read, so its counts come from the reading: ねこ is six bytes but
    // gives chars 2. The two optional lists stay unset.
    view.mode = kNewEntry;
    view.chars = static_cast<int>(reading::CharCount(reading));
    view.sounds = static_cast<int>(reading::CountSounds(reading));
    return view;
  }
  view.known = true;
  view.mode = kKnownEntry;
  view.chars = row->chars;
  view.sounds = row->sounds;
  // Dereferenced at once, so NullToNone must give a value for a null column too.
  view.part_of_speech = *store::NullToNone(row->part_of_speech);
  view.season_word = *store::NullToNone(row->season_word);
  return view;
}

std::vector<store::WordRow> SameReadingRows(store::Store& db,
                                            const std::string& word,
                                            const std::string& reading) {
  // With only 橋 stored under はし and 橋 typed, the result is empty. With 橋 and 箸 stored, both are
  // returned, the typed one included.
  std::vector<store::WordRow> rows = db.WordsWithReading(reading);
  // One row of this reading is the entry itself when its writing is the one
  // typed; the rows already say so, no second look-up is needed.
  if (rows.size() == 1 && rows.front().word == word) rows.clear();
  return rows;
}

std::optional<std::string> SaveEntry(store::Store& db, const std::string& word,
                                     const std::string& reading,
                                     const std::string& part_of_speech,
                                     const std::string& season_word) {
  const store::WriteResult result =
      store::SaveWord(db, word, reading, part_of_speech, season_word);
  if (result == store::WriteResult::kAdded ||
      result == store::WriteResult::kChanged) {
    return std::nullopt;
  }
  // The write failure is the fallback reason. Unless the result already says too long, the texts
  // are checked again to find which rule refused them, with "none" turned back into null first.
  std::string reason = "データファイルに書込めません";
  if (result == store::WriteResult::kTooLong) {
    reason = "読みと言葉は50文字まで、品詞は20文字まで、季語は10文字までです";
  } else if (auto problem = store::CheckWordText(
                 word, reading, store::NoneToNull(part_of_speech),
                 store::NoneToNull(season_word))) {
    reason = store::TextProblemReason(*problem);
  }
  return "登録できませんでした\r" + reason;
}

std::optional<std::string> DeleteEntry(store::Store& db,
                                       const std::string& reading,
                                       const std::string& word) {
  constexpr const char* kWhat = "削除できませんでした。";
  try {
    // False also for a pair that is gone already, which is no failure.
    if (db.DeleteWord(reading, word) || !db.FindWord(reading, word)) {
      return std::nullopt;
    }
    return store::FailureMessage(kWhat, db.path(), db.last_failure());
  } catch (const std::exception& e) {
    // Classified from the exception itself, so a thrown failure ends under the same heading as a
    // returned one.
    return store::FailureMessage(kWhat, db.path(), db.Classify(e));
  }
}

std::string ClearWords(store::Store& db) {
  return db.DeleteAllWords()
             ? kClearedMessage
             : store::FailureMessage("クリアできませんでした。", db.path(),
                                     db.last_failure());
}

}  // namespace wadorimina::registration
