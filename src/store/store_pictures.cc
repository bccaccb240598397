// Ｔ絵: a word's picture, keyed like the word by its reading and writing.
#include <SQLiteCpp/SQLiteCpp.h>

#include "reading/utf8.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/store_internal.h"

namespace wadorimina::store {
namespace {

// IF NOT EXISTS lets PutPicture run this a second time without an error when the table is already
// there.
std::string PictureTableSql() {
  return SchemaStatement("CREATE TABLE IF NOT EXISTS \"Ｔ絵\"");
}

}  // namespace

// Only success is remembered: after a failure picture_table_ stays false, so the next write tries
// again.
bool Store::AddPictureTable() {
  if (picture_table_) return true;
  try {
    // Looks before creating, so that a file which already has the table is only read here.
    SQLite::Statement q(db(),
                        "SELECT 1 FROM sqlite_master "
                        "WHERE type = 'table' AND name = 'Ｔ絵'");
    if (!q.executeStep()) db().exec(PictureTableSql());
    picture_table_ = true;
  } catch (const SQLite::Exception&) {
    // Busy or read-only for now: the words work as before.
  }
  return picture_table_;
}

// Does not call AddPictureTable, so looking up a picture never changes the file. An SQLite error
// also gives nullopt and leaves last_failure_ as it was.
std::optional<std::string> Store::FindPicture(std::string_view reading,
                                              std::string_view word) {
  try {
    CachedStatement q(*this,
                      "SELECT 絵 FROM Ｔ絵 WHERE 読み = ?1 AND 言葉 = ?2");
    q->bind(1, std::string(reading));
    q->bind(2, std::string(word));
    if (!q->executeStep()) return std::nullopt;
    return q->getColumn(0).getString();
  } catch (const SQLite::Exception&) {
    // A file without the table has no pictures.
    return std::nullopt;
  }
}

bool Store::PutPicture(std::string_view word, std::string_view reading,
                       std::string_view picture) {
  // Counts characters, not bytes: 16 pass and 17 are refused. Done before AwaitCheck, so a refused
  // picture neither waits for the damage check nor joins the held transaction. The code is 0
  // because SQLite was not asked.
  if (reading::CharCount(picture) > kPictureWidth) {
    last_failure_ = Failure{FailureKind::kRefused, 0};
    return false;
  }
  try {
    AwaitCheck();
    if (!AddPictureTable()) {
      // Asked again so that the failure says why.
      db().exec(PictureTableSql());
      // The second attempt can succeed where the first met a busy file; the write then carries on
      // as usual.
      picture_table_ = true;
    }
    // Clearing a word that has no picture deletes nothing and still returns true.
    if (picture.empty()) {
      CachedStatement q(*this,
                        "DELETE FROM Ｔ絵 WHERE 読み = ?1 AND 言葉 = ?2");
      q->bind(1, std::string(reading));
      q->bind(2, std::string(word));
      q->exec();
      return true;
    }
    // Replaces the picture when the pair already has one, so a word keeps a single row. ?3 stands
    // in two places but is bound once. Whether the pair is in Ｔ言葉 is not asked here.
    CachedStatement q(*this,
                      "INSERT INTO Ｔ絵 (読み, 言葉, 絵) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (読み, 言葉) DO UPDATE SET 絵 = ?3");
    q->bind(1, std::string(reading));
    q->bind(2, std::string(word));
    q->bind(3, std::string(picture));
    q->exec();
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    return false;
  }
}

// The join leaves out pictures whose pair is not in Ｔ言葉, so this may give fewer entries than Ｔ絵
// has rows.
std::vector<Store::PictureWord> Store::WordsWithPictures() {
  std::vector<PictureWord> words;
  try {
    CachedStatement q(*this,
                      "SELECT w.kid, w.言葉, w.読み, w.品詞, w.季語, w.文字数, "
                      "w.発音数, p.絵 FROM Ｔ言葉 AS w JOIN Ｔ絵 AS p "
                      "ON p.読み = w.読み AND p.言葉 = w.言葉 "
                      "ORDER BY w.読み, w.言葉");
    while (q->executeStep()) {
      PictureWord pw;
      pw.row.kid = q->getColumn(0).getInt64();
      pw.row.word = q->getColumn(1).getString();
      pw.row.reading = q->getColumn(2).getString();
      pw.row.part_of_speech = ColumnText(q->getColumn(3));
      pw.row.season_word = ColumnText(q->getColumn(4));
      pw.row.chars = q->getColumn(5).getInt();
      pw.row.sounds = q->getColumn(6).getInt();
      pw.picture = q->getColumn(7).getString();
      words.push_back(std::move(pw));
    }
  } catch (const SQLite::Exception&) {
    // An error part way drops the rows already read: the caller gets the whole list or an empty
    // one, never a part that looks complete.
    words.clear();
  }
  return words;
}

// Uses the same join as WordsWithPictures, so the count agrees with that list's length and not
// with the rows of Ｔ絵. Change the two together. An SQLite error gives 0, which a caller cannot
// tell from having no pictures.
std::int64_t Store::CountWordsWithPictures() {
  try {
    CachedStatement q(*this,
                      "SELECT count(*) FROM Ｔ言葉 AS w JOIN Ｔ絵 AS p "
                      "ON p.読み = w.読み AND p.言葉 = w.言葉");
    return q->executeStep() ? q->getColumn(0).getInt64() : 0;
  } catch (const SQLite::Exception&) {
    return 0;
  }
}

}  // namespace wadorimina::store
