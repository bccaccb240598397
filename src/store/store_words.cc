// Ｔ言葉: single words, the whole table in key order, and the draws with
// the index behind them.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "reading/utf8.h"
#include "store/store.h"
#include "store/store_internal.h"
#include "store/word_index.h"
#include "store/word_text.h"

namespace wadorimina::store {

namespace {

// NULL fits any width. The width is in characters, not bytes: きみ takes six bytes in UTF-8 but
// counts as 2.
bool Fits(const Text& value, int width) {
  return !value ||
         reading::CharCount(*value) <= static_cast<std::size_t>(width);
}

// ReadWordRow reads these columns by position, so the order here and the indexes there change
// together.
constexpr const char* kWordColumns =
    "kid, 言葉, 読み, 品詞, 季語, 文字数, 発音数";

WordRow ReadWordRow(SQLite::Statement& q) {
  WordRow row;
  row.kid = q.getColumn(0).getInt64();
  row.word = q.getColumn(1).getString();
  row.reading = q.getColumn(2).getString();
  row.part_of_speech = ColumnText(q.getColumn(3));
  row.season_word = ColumnText(q.getColumn(4));
  row.chars = q.getColumn(5).getInt();
  row.sounds = q.getColumn(6).getInt();
  return row;
}

// The WHERE clause of a shiritori draw; parameters ?1 head, ?2 and ?3 the
// length bounds.
std::string ShiritoriWhere(const ShiritoriFilter& f) {
  std::string sql = " WHERE ";
  // The parameters are numbered, so the length bounds stay ?2 and ?3 when there is no head and ?1
  // is left out.
  if (f.head) sql += "substr(読み, 1, 1) = ?1 AND ";
  sql += "文字数 BETWEEN ?2 AND ?3";
  if (f.noun_only) {
    // The marks are the program's own constants, not a person's value.
    std::string_view join = " AND (";
    // The first mark opens the bracket and the later ones are joined by OR: marks A and B give AND
    // (instr(品詞, 'A') <> 0 OR instr(品詞, 'B') <> 0). Without the bracket, OR would let a row past
    // the head and length conditions. A NULL 品詞 makes each test NULL, so such a row is no noun.
    for (std::string_view mark : kNounMarks) {
      sql += join;
      sql += "instr(品詞, '";
      sql += mark;
      sql += "') <> 0";
      join = " OR ";
    }
    sql += ")";
  }
  return sql;
}

}  // namespace

// --- Ｔ言葉 ---

std::optional<WordRow> Store::FindWord(std::string_view reading,
                                       std::string_view word) {
  // The reading comes first here and in DeleteWord, but second in PutWord; all are string views,
  // so the compiler does not notice a swap.
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                               " FROM Ｔ言葉 WHERE 読み = ?1 AND 言葉 = ?2");
  q->bind(1, std::string(reading));
  q->bind(2, std::string(word));
  if (!q->executeStep()) return std::nullopt;
  return ReadWordRow(*q);
}

std::optional<WordRow> Store::FindWordByKid(Kid kid) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                               " FROM Ｔ言葉 WHERE kid = ?1");
  q->bind(1, static_cast<std::int64_t>(kid));
  if (!q->executeStep()) return std::nullopt;
  return ReadWordRow(*q);
}

// Adds the word, or changes the row that has the same reading and word, then brings the draw index
// into line. A changed row keeps its kid, so kids handed out earlier still find it.
WriteResult Store::PutWord(std::string_view word, std::string_view reading,
                           const Text& part_of_speech, const Text& season_word,
                           int chars, int sounds) {
  try {
    // Both checks come before the wait and the look-up, so a refused word touches neither table
    // nor index. A text that fails both is reported as too long.
    if (!Fits(std::string(word), kWordWidth) ||
        !Fits(std::string(reading), kReadingWidth) ||
        !Fits(part_of_speech, kPartOfSpeechWidth) ||
        !Fits(season_word, kSeasonWordWidth)) {
      return WriteResult::kTooLong;
    }
    if (CheckWordText(word, reading, part_of_speech, season_word)) {
      return WriteResult::kUnwritable;
    }
    AwaitCheck();
    // The old row does two jobs: it decides between UPDATE and INSERT, and its former values are
    // what the index needs to take the entry out.
    const std::optional<WordRow> old = FindWord(reading, word);
    Kid kid;
    if (old) {
      CachedStatement q(*this,
                        "UPDATE Ｔ言葉 SET 品詞 = ?1, 季語 = ?2, 文字数 = ?3, "
                        "発音数 = ?4 WHERE kid = ?5");
      BindText(*q, 1, part_of_speech);
      BindText(*q, 2, season_word);
      q->bind(3, chars);
      q->bind(4, sounds);
      q->bind(5, static_cast<std::int64_t>(old->kid));
      q->exec();
      kid = old->kid;
    } else {
      CachedStatement q(*this,
                        "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 季語, 文字数, "
                        "発音数) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
      q->bind(1, std::string(word));
      q->bind(2, std::string(reading));
      BindText(*q, 3, part_of_speech);
      BindText(*q, 4, season_word);
      q->bind(5, chars);
      q->bind(6, sounds);
      q->exec();
      kid = db().getLastInsertRowid();
    }
    // The index follows only once the statement has succeeded. The old entry goes before the new
    // one comes, or a changed word would be in the index twice under one kid.
    if (old) shared_->index.Remove(*old);
    shared_->index.Add(kid, reading, chars, sounds, part_of_speech,
                       season_word);
    return old ? WriteResult::kChanged : WriteResult::kAdded;
  } catch (const std::exception& e) {
    Classify(e);
    // The failure may have come between the table's change and the index's, or between Remove and
    // Add. An index that may disagree with the table is dropped, and a later draw makes a new one.
    ForgetIndex();
    return WriteResult::kFailed;
  }
}

// False means either that there was no such word or that the delete failed; only the failure goes
// through Classify.
bool Store::DeleteWord(std::string_view reading, std::string_view word) {
  try {
    AwaitCheck();
    const std::optional<WordRow> old = FindWord(reading, word);
    if (!old) return false;
    CachedStatement q(*this, "DELETE FROM Ｔ言葉 WHERE kid = ?1");
    q->bind(1, static_cast<std::int64_t>(old->kid));
    q->exec();
    shared_->index.Remove(*old);
    return true;
  } catch (const std::exception& e) {
    Classify(e);
    ForgetIndex();
    return false;
  }
}

bool Store::DeleteAllWords() {
  // The index is dropped whole and started empty below, instead of one Remove for each word.
  ForgetIndex();
  try {
    // A whole table is too much to hold in memory.
    AwaitCheck(Hold::kNot);
    db().exec("DELETE FROM Ｔ言葉");
    // An empty table has an empty index; a rollback forgets it again.
    shared_->index.StartEmpty();
    // Over an empty table, even a large file made before it gets the
    // season words' index at no cost.
    shared_->index.AddSeasonIndex();
    return true;
  } catch (const std::exception& e) {
    Classify(e);
    ForgetIndex();
    return false;
  }
}

std::int64_t Store::CountWords() {
  return db().execAndGet("SELECT count(*) FROM Ｔ言葉").getInt64();
}

void Store::ForEachWord(const std::function<void(const WordRow&)>& visit) {
  // Not cached: the visitor may call back into the store.
  SQLite::Statement q(db(), std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 ORDER BY 読み, 言葉");
  while (q.executeStep()) visit(ReadWordRow(q));
}

// True when the whole table was visited, false when the visitor stopped it; an SQLite error is
// thrown. SQLite keeps a column's text only until the next step, so a visitor copies what it wants
// to keep.
bool Store::ForEachWordText(const std::function<bool(const WordText&)>& visit) {
  // Not cached: the visitor may call back into the store.
  SQLite::Statement q(
      db(), "SELECT 読み, 言葉, 品詞, 季語 FROM Ｔ言葉 ORDER BY 読み, 言葉");
  // The first step stands apart from the loop because columns can be taken only once there is a
  // row. An empty table gives SQLITE_DONE at once: no visit, and true.
  int step = q.tryExecuteStep();
  if (step == SQLITE_ROW) {
    // A column reads the statement's current row: made once, not per row.
    const SQLite::Column reading = q.getColumn(0), word = q.getColumn(1),
                         part_of_speech = q.getColumn(2),
                         season_word = q.getColumn(3);
    do {
      if (!visit({TextAt(reading).value_or(""), TextAt(word).value_or(""),
                  TextAt(part_of_speech), TextAt(season_word)})) {
        return false;
      }
    } while ((step = q.tryExecuteStep()) == SQLITE_ROW);
  }
  // tryExecuteStep returns errors instead of throwing them. Without this test, a read broken off
  // halfway would pass for the whole table.
  if (step != SQLITE_DONE) throw SQLite::Exception(db().getHandle(), step);
  return true;
}

std::vector<WordRow> Store::WordsWithReading(std::string_view reading) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                               " FROM Ｔ言葉 WHERE 読み = ?1 ORDER BY 言葉");
  q->bind(1, std::string(reading));
  std::vector<WordRow> rows;
  while (q->executeStep()) rows.push_back(ReadWordRow(*q));
  return rows;
}

// A word counts as learned when its 品詞 is NULL, which is how PutWord stores one given without a
// part of speech.
std::vector<WordRow> Store::LearnedWords() {
  // kid only grows (AUTOINCREMENT): the newest word has the largest.
  SQLite::Statement q(db(), std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 WHERE 品詞 IS NULL "
                                "ORDER BY kid DESC");
  std::vector<WordRow> rows;
  while (q.executeStep()) rows.push_back(ReadWordRow(q));
  return rows;
}

// --- the draws, through the index ---

std::int64_t Store::CountShiritoriWords(const ShiritoriFilter& filter) {
  return shared_->index.Current().CountShiritori(filter);
}

// k belongs to a count taken with the same filter; a write in between can shift the words or leave
// k without one.
std::optional<Kid> Store::ShiritoriWordAt(const ShiritoriFilter& filter,
                                          std::int64_t k) {
  return shared_->index.Current().ShiritoriAt(filter, k);
}

std::vector<std::int64_t> Store::CountShiritoriWordsEach(
    std::span<const ShiritoriFilter> filters) {
  // Current is asked once, so the counts all come from the same index; counts[i] belongs to
  // filters[i].
  const WordIndex& index = shared_->index.Current();
  std::vector<std::int64_t> counts;
  counts.reserve(filters.size());
  for (const ShiritoriFilter& f : filters) {
    counts.push_back(index.CountShiritori(f));
  }
  return counts;
}

std::vector<Kid> Store::ShiritoriWordsAt(const ShiritoriFilter& filter,
                                         std::span<const std::int64_t> ks) {
  const WordIndex& index = shared_->index.Current();
  std::vector<Kid> kids;
  kids.reserve(ks.size());
  for (std::int64_t k : ks) {
    // A k without a word is skipped, so the result can be shorter than ks: three positions with
    // the middle one missing give two kids, and the second kid then belongs to the third k.
    if (const std::optional<Kid> kid = index.ShiritoriAt(filter, k)) {
      kids.push_back(*kid);
    }
  }
  return kids;
}

std::int64_t Store::CountHaikuWords(const HaikuFilter& filter) {
  return shared_->index.Current().CountHaiku(filter);
}

std::optional<Kid> Store::HaikuWordAt(const HaikuFilter& filter,
                                      std::int64_t k) {
  return shared_->index.Current().HaikuAt(filter, k);
}

std::optional<Kid> Store::DrawShiritoriWord(const ShiritoriFilter& filter,
                                            const Pick& pick) {
  // While the index is being built in parts, a draw by kid can answer without it. A miss there
  // proves nothing, as the tries may have run out on a rare word, so the draw goes on to the exact
  // count.
  if (shared_->index.BuildingInParts()) {
    if (const std::optional<Kid> kid = shared_->index.DrawByKid(
            [&](const IndexedWord& w) { return Keeps(filter, w); }, pick)) {
      return kid;
    }
  }
  const std::int64_t n = CountShiritoriWords(filter);
  // Returning here keeps pick from being asked to choose among zero words.
  if (n == 0) return std::nullopt;
  return ShiritoriWordAt(filter, pick(n));
}

std::optional<Kid> Store::DrawHaikuWord(const HaikuFilter& filter,
                                        const Pick& pick) {
  if (shared_->index.BuildingInParts()) {
    // Unlike a miss by kid, an empty answer from the season words' index is returned as final and
    // does not fall through to the count.
    if (DrawIndex::NamesSeasonWord(filter) && shared_->index.HasSeasonIndex()) {
      return shared_->index.DrawSeasonWord(filter, pick);
    }
    if (const std::optional<Kid> kid = shared_->index.DrawByKid(
            [&](const IndexedWord& w) { return Keeps(filter, w); }, pick)) {
      return kid;
    }
  }
  const std::int64_t n = CountHaikuWords(filter);
  if (n == 0) return std::nullopt;
  return HaikuWordAt(filter, pick(n));
}

// Answers the filter from the table alone, without the draw index. No ORDER BY is given, so the
// order of the kids is SQLite's choice and nothing to rely on.
std::vector<Kid> Store::ShiritoriWordsBySql(const ShiritoriFilter& filter) {
  CachedStatement q(*this, "SELECT kid FROM Ｔ言葉" + ShiritoriWhere(filter));
  // The same condition as in ShiritoriWhere: without a head the SQL has no ?1 to compare.
  if (filter.head) q->bind(1, *filter.head);
  q->bind(2, filter.min_chars);
  q->bind(3, filter.max_chars);
  std::vector<Kid> kids;
  while (q->executeStep()) kids.push_back(q->getColumn(0).getInt64());
  return kids;
}

}  // namespace wadorimina::store
