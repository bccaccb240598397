/*
 * Builds the question asked before deleting learned words, and deletes them inside one transaction
 * that the first real failure abandons by an exception.
 */
#include "registration/learned_words.h"

#include "reading/kana.h"
#include "reading/utf8.h"

namespace wadorimina::registration {

std::string DeleteLearnedQuestion(std::size_t count) {
  return "えらんだ" +
         reading::FullWidthNumber(static_cast<std::int64_t>(count)) +
         "語を消してよいですか";
}

std::optional<store::Failure> DeleteLearnedWords(
    store::Store& db, const std::vector<store::WordRow>& words) {
  struct Abandon {};
  std::optional<store::Failure> failure;
  const bool done = db.Transact([&] {
    for (const store::WordRow& w : words) {
      // False is also the answer for a word that is not there (any more).
      if (!db.DeleteWord(w.reading, w.word) && db.FindWord(w.reading, w.word)) {
        // Kept before the throw, as ending the transaction could replace last_failure. When it is
        // unset, the transaction itself failed.
        failure = db.last_failure();
        throw Abandon{};
      }
    }
  });
  if (done) return std::nullopt;
  return failure ? *failure : db.last_failure();
}

}  // namespace wadorimina::registration
