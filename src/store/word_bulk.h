// Many words written in one transaction, for the word-list files. Rows that
// come in key order (reading, then writing) make the table and PrimaryKey
// grow at their ends. The page cache is raised and the automatic checkpoint
// turned off while the write runs, and both are put back after it; a
// committed write is checkpointed on a thread of the store's. The draw
// index follows the rows, or is dropped and built afresh after a write of
// many, and a write that is not committed leaves the table and the index
// as they were.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "store/draw_index.h"
#include "store/store.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace wadorimina::store {

// The page cache of a bulk write, in KiB (SQLite's negative cache_size).
inline constexpr int kBulkCacheKiB = 32 * 1024;

// How the draw index follows a bulk write. kFeed: row by row as they are
// stored, which holds memory in proportion to the rows (the index's growth,
// or a build's queue while one runs). kRebuild: dropped, with any build
// under way, when the write begins, and built afresh from the file when it
// ends, committed or not; the draws meanwhile go by kids as during any
// build. For a write of many rows.
enum class IndexUpkeep { kFeed, kRebuild };

// A build of the draw index under way is stopped while a read takes its
// file in and sorts it, whose peak its memory would otherwise add to, and
// started afresh once the read is over, however it ends (unless the read's
// bulk write started one itself). Draws meanwhile go by kids.
class DrawIndexBuildPause {
 public:
  explicit DrawIndexBuildPause(Store& store);
  ~DrawIndexBuildPause();
  DrawIndexBuildPause(const DrawIndexBuildPause&) = delete;
  DrawIndexBuildPause& operator=(const DrawIndexBuildPause&) = delete;

 private:
  Store& store_;
  bool paused_ = false;
};

class WordBulkWrite {
 public:
  struct Row {
    std::string_view word, reading;
    std::optional<std::string_view> part_of_speech, season_word;
    // The file has no such column: a stored word keeps its own value.
    bool keep_part_of_speech = false;
    bool keep_season_word = false;
    int chars = 0;
    int sounds = 0;
    int tag = 0;  // the caller's name for the row (a line), for failed_tag()
    // Every text holds no NUL and is followed by one, which spares SQLite a
    // copy of each for the length checks of the table.
    bool terminated = false;
  };

  // clear_first empties the word table first; failed() tells whether the
  // transaction (and the clearing) could begin.
  WordBulkWrite(Store& store, bool clear_first,
                IndexUpkeep upkeep = IndexUpkeep::kFeed);
  ~WordBulkWrite();  // rolls back unless committed
  WordBulkWrite(const WordBulkWrite&) = delete;
  WordBulkWrite& operator=(const WordBulkWrite&) = delete;

  bool failed() const { return failed_; }
  // The caller has checked the values (the widths and CheckWordText), as
  // PutWord would, and gives each pair once. Rows are stored many to a
  // statement, so the views must stay valid until Commit. kAdded once the
  // row is taken (a stored pair is changed when its statement's turn
  // comes), or kFailed; a failure may belong to an earlier row, and
  // failed_tag() names it.
  WriteResult Put(const Row& row);
  bool Commit();
  int failed_tag() const { return failed_tag_; }

 private:
  SQLite::Database& db();
  DrawIndex& index();
  void Begin();
  bool Succeeded(int code);
  bool Flush();
  static void BindRow(SQLite::Statement& q, int at, const Row& row);
  bool InsertOne(const Row& row);
  // Changes the stored pair, or inserts it; false (failed_tag_ set) when
  // the file refuses it.
  bool PutOne(const Row& row);
  void Rollback();
  void Finish();
  void CheckpointSoon();
  bool RemakesSeasonIndex() const {
    return clear_first_ && upkeep_ == IndexUpkeep::kRebuild;
  }
  struct Feed;
  void StartFeed();
  // Waits for the rows on their way; false when the index could not take
  // one of them.
  bool StopFeed();
  void HandOver();
  // Rows with kids first, first + 1, ...: to the feed, or at once.
  void IndexAddAll(Kid first, std::vector<Row> rows);
  void AddToIndex(Kid first, const std::vector<Row>& rows);
  // The stored old becomes row: to the feed, or at once.
  void IndexChange(WordRow old, const Row& row);
  void ChangeInIndex(const WordRow& old, const Row& row);

  Store& store_;
  bool clear_first_;
  IndexUpkeep upkeep_;
  bool rebuild_index_ = false;  // dropped at the start: built when it ends
  bool failed_ = false;
  bool open_ = false;  // the transaction is running
  std::optional<int> saved_cache_size_, saved_autocheckpoint_;
  std::unique_ptr<SQLite::Statement> find_, insert_, insert_many_, update_,
      kid_of_;
  std::vector<Row> waiting_;  // new rows not yet inserted
  int failed_tag_ = 0;
  DrawIndex::Saved saved_;
  std::unique_ptr<Feed> feed_;
};

}  // namespace wadorimina::store
