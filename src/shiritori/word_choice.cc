/*
 * Draws candidate words through a store filter, tests them against the rules and the history, and
 * may swap the draw for one whose tail leaves the player more or fewer nouns. ChooseWord runs that
 * path, and Hints walks the same kind of selection in random order. Two one-entry caches, the last
 * word row and the last history answer, are shared by these methods, so a history write must drop
 * the second. RecordTurn and ClearHistory keep the table and the optional in-memory game words in
 * step.
 */
#include "shiritori/word_choice.h"

#include <algorithm>

#include "shiritori/judges.h"
#include "shiritori/tail.h"
#include "store/word_records.h"

namespace wadorimina::shiritori {

std::optional<Kid> DrawByIndex(store::Store& db, shell::Random& random,
                               const store::ShiritoriFilter& filter) {
  return db.DrawShiritoriWord(filter,
                              [&](std::int64_t n) { return random.Index(n); });
}

std::optional<Kid> DrawByRows(store::Store& db, shell::Random& random,
                              const store::ShiritoriFilter& filter) {
  // The empty check comes first so that Index is not asked for a number out of zero rows.
  const std::vector<Kid> rows = db.ShiritoriWordsBySql(filter);
  if (rows.empty()) return std::nullopt;
  return rows[static_cast<std::size_t>(
      random.Index(static_cast<std::int64_t>(rows.size())))];
}

// Slots below taken_ are used up, and moved_ holds only slots whose value differs from their
// index. With n = 3 and a first j of 2, 2 is returned and slot 2 now holds 0; if j is 2 again, 0
// comes out.
std::optional<std::int64_t> RandomOrder::Next() {
  if (taken_ >= n_) return std::nullopt;
  auto at = [this](std::int64_t i) {
    auto it = moved_.find(i);
    return it == moved_.end() ? i : it->second;
  };
  const std::int64_t j = taken_ + random_.Index(n_ - taken_);
  const std::int64_t picked = at(j);
  moved_[j] = at(taken_);
  // Erased only after slot j has received its value; when j equals taken_ this also removes the
  // entry just written.
  moved_.erase(taken_);
  ++taken_;
  return picked;
}

store::ShiritoriFilter GameStore::Filter(std::optional<std::string> head,
                                         int length) const {
  return DrawFilter(std::move(head), length, settings_.NounOnly);
}

std::optional<Kid> GameStore::ChooseWord(
    const std::optional<std::string>& head) {
  int length = settings_.CntCapital;
  // One choice in five may take a word of any length.
  if (settings_.SayMoji && random_.Index(5) == 0) length = 0;
  // The chosen length applies to this draw only; Judge and Stronger go by CntCapital, so an
  // off-length habit word shows up as a fault below.
  const std::optional<Kid> chosen = DrawAllowed(head, length);
  // A word that breaks a rule stays the choice, so the habits keep their
  // rate at every strength.
  if (!chosen || settings_.Tsuyosa == store::Strength::kNormal ||
      Judge(*chosen) != Fault::kNone) {
    return chosen;
  }
  return Stronger(*chosen, head);
}

// Needs a chosen word that Judge passed: its row is dereferenced unchecked, and an unknown key
// never gets here because an empty verdict differs from kNone.
Kid GameStore::Stronger(Kid chosen, const std::optional<std::string>& head) {
  const bool easy = settings_.Tsuyosa == store::Strength::kEasy;
  const store::ShiritoriFilter filter = Filter(head, settings_.CntCapital);
  RandomOrder order(random_, db_.CountShiritoriWords(filter));
  std::vector<std::int64_t> ks;
  // For easy this is 11, so the loop collects up to 12 positions, or fewer when the selection runs
  // out.
  const std::size_t others = (easy ? kEasyCandidates : kStrongCandidates) - 1;
  // One more than needed, as the chosen word may be among them.
  while (ks.size() <= others) {
    const std::optional<std::int64_t> k = order.Next();
    if (!k) break;
    ks.push_back(*k);
  }
  // rows[0] is the chosen word, which has passed every judge already.
  std::vector<store::WordRow> rows{*WordByKid(chosen)};
  std::vector<Kid> kids = db_.ShiritoriWordsAt(filter, ks);
  std::erase(kids, chosen);
  // If chosen was not among the positions, one candidate too many remains and is dropped here.
  if (kids.size() > others) kids.resize(others);
  for (store::WordRow& row : db_.FindWordsByKid(kids)) {
    // The history is left out of this check; it is asked further down, for the better-scoring
    // words only.
    if (FirstFault(settings_.CntCapital, row.reading) == Fault::kNone) {
      rows.push_back(std::move(row));
    }
  }
  // tails, score and rows share one index, with the chosen word at 0.
  std::vector<store::ShiritoriFilter> tails;
  for (const store::WordRow& row : rows) {
    tails.push_back(NounsFilter(TailOf(row.reading)));
  }
  // Higher is preferred.
  std::vector<std::int64_t> score = db_.CountShiritoriWordsEach(tails);
  // Easy prefers tails that begin many nouns, strong those that begin few: counts of 300 and 2
  // become -300 and -2, so the second wins.
  if (!easy) {
    for (std::int64_t& s : score) s = -s;
  }
  std::vector<std::size_t> better;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Strictly greater, so a tie keeps the chosen word.
    if (score[i] > score[0]) better.push_back(i);
  }
  // The history is asked only about the best, as each question costs a
  // search; stable, so that among equals the draw's order decides.
  std::stable_sort(
      better.begin(), better.end(),
      [&](std::size_t a, std::size_t b) { return score[a] > score[b]; });
  for (std::size_t i : better) {
    if (NotYetSaid(rows[i].word, rows[i].reading).not_yet) {
      // The reply reads and judges its word next.
      last_kid_ = rows[i].kid;
      // The key is copied before the row is moved out, and both cache fields are set together so
      // that WordByKid answers for this word without a search.
      last_row_ = std::move(rows[i]);
      return *last_kid_;
    }
  }
  return chosen;
}

std::vector<Kid> GameStore::Hints(const std::optional<std::string>& head,
                                  int count) {
  std::vector<Kid> hints;
  const store::ShiritoriFilter filter = Filter(head, settings_.CntCapital);
  RandomOrder order(random_, db_.CountShiritoriWords(filter));
  // Each position is tried once, so no position is offered twice, and the list may end up shorter
  // than count.
  while (static_cast<int>(hints.size()) < count) {
    const std::optional<std::int64_t> k = order.Next();
    if (!k) break;
    const std::optional<Kid> kid = db_.ShiritoriWordAt(filter, *k);
    if (kid && Judge(*kid) == Fault::kNone) hints.push_back(*kid);
  }
  return hints;
}

// Asks for nouns even when NounOnly is off, unlike Filter.
store::ShiritoriFilter GameStore::NounsFilter(std::string_view head) const {
  return DrawFilter(std::string(head), settings_.CntCapital, true);
}

std::int64_t GameStore::NounsAfter(std::string_view head) {
  return db_.CountShiritoriWords(NounsFilter(head));
}

std::optional<Fault> GameStore::Judge(Kid kid) {
  const std::optional<store::WordRow>& row = WordByKid(kid);
  if (!row) return std::nullopt;
  // The callback answers true when the word was already said, hence the negation. It looks up the
  // same kid, so the row reference stays valid.
  return FirstFault(settings_.CntCapital, row->reading,
                    [&] { return !NotYetSaidByKey(kid).not_yet; });
}

std::optional<Kid> GameStore::DrawAllowed(
    const std::optional<std::string>& head, int length) {
  // Each round is an independent draw, so the same word can come up and be refused more than once.
  for (int refusals = 0;;) {
    const std::optional<Kid> candidate =
        head ? PickWordByHead(*head, length) : PickWord(length);
    if (!candidate) return std::nullopt;
    const std::optional<store::WordRow>& row = WordByKid(*candidate);
    // An unknown key is refused like a word ending in ん.
    if ((row && !EndsInN(row->reading)) || settings_.Say_N) {
      if (settings_.SaySame || NotYetSaidByKey(*candidate).not_yet) {
        return candidate;
      }
    }
    // The eleventh refusal ends the search, even if an allowed word exists.
    if (++refusals > kMaxRefusals) return std::nullopt;
  }
}

std::optional<Kid> GameStore::PickWord(int length) {
  return draw_(db_, random_, Filter(std::nullopt, length));
}

std::optional<Kid> GameStore::PickWordByHead(std::string_view head,
                                             int length) {
  return draw_(db_, random_, Filter(std::string(head), length));
}

// The reference points into the cache, and a call with another kid overwrites it; copy the row to
// keep it longer. A key that was not found is remembered too.
const std::optional<store::WordRow>& GameStore::WordByKid(Kid kid) {
  if (last_kid_ != kid) {
    last_row_ = db_.FindWordByKid(kid);
    last_kid_ = kid;
  }
  return last_row_;
}

SaidBefore GameStore::NotYetSaidByKey(Kid kid) {
  const std::optional<store::WordRow>& row = WordByKid(kid);
  if (!row) return SaidBefore{false, 0, ""};
  return NotYetSaid(row->word, row->reading);
}

SaidBefore GameStore::NotYetSaid(std::string_view word,
                                 std::string_view reading) {
  if (last_history_ && last_history_->reading == reading &&
      last_history_->word == word) {
    return last_history_->said;
  }
  std::optional<store::HistoryRow> row;
  // A table that could not be cleared is skipped, or words of an earlier game would count as said.
  if (!game_words_ || game_words_->table_cleared) {
    row = db_.FindHistory(reading, word);
  }
  if (!row && game_words_) {
    if (const store::HistoryRow* r = SaidIn(game_words_->rows, word, reading)) {
      row = *r;
    }
  }
  SaidBefore said;
  if (row) said = SaidBefore{false, row->turn, row->name};
  last_history_ = HistoryLookup{std::string(reading), std::string(word), said};
  return said;
}

ReadWordResult GameStore::ReadWord(Kid kid) {
  const std::optional<store::WordRow>& row = WordByKid(kid);
  if (!row) return ReadWordResult{};
  return ReadWordResult{true, row->word, row->reading};
}

bool GameStore::RecordTurn(std::string_view word, std::string_view reading,
                           int turn) {
  // A cached "not yet said" for this word would be wrong once the turn is recorded.
  last_history_.reset();
  // An odd d is the player. With Saki set, turn 1 gives d = 0 and MyName; without it, turn 1 gives
  // YourName.
  const int d = settings_.Saki ? turn - 1 : turn;
  const std::string& name = d % 2 != 0 ? settings_.YourName : settings_.MyName;
  // Remembered before the table is written, so a failed write still leaves the word known to
  // NotYetSaid.
  if (game_words_) {
    game_words_->rows.push_back(
        {std::string(word), std::string(reading), turn, name});
  }
  return db_.AddHistory(word, reading, turn, name) ||
         db_.last_failure().kind == store::FailureKind::kRefused;
}

bool GameStore::ClearHistory() {
  last_history_.reset();
  const bool cleared = db_.ClearHistory();
  // The rows are emptied even if the table was not, and the flag tells NotYetSaid whether to
  // consult the table.
  if (game_words_) *game_words_ = GameWords{{}, cleared};
  return cleared;
}

}  // namespace wadorimina::shiritori
