#include "store/word_bulk.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "store/store_internal.h"
#include "store/word_index.h"

namespace wadorimina::store {

// The C interface directly: it binds a view without copying it, which is
// most of the time of a bulk write beside SQLite's own work.
class WordBulkWrite::Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK) {
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  void Bind(int i, std::string_view text, bool terminated = false) {
    // A length of -1 marks the value as terminated, so length() can read it
    // in place.
    sqlite3_bind_text(stmt_, i, text.data(),
                      terminated ? -1 : static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
  void Bind(int i, const std::optional<std::string_view>& text,
            bool terminated = false) {
    if (text) {
      Bind(i, *text, terminated);
    } else {
      sqlite3_bind_null(stmt_, i);
    }
  }
  void Bind(int i, std::int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return sqlite3_step(stmt_); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
  std::optional<std::string_view> Text(int column) {
    return TextAt(stmt_, column);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The rows stored, with their kids, on their way to the draw index (or to
// the queue of its build) on a thread of its own: the index then follows
// beside SQLite's work instead of after each statement. Nothing else
// touches the index while the write runs; a batch's views stay valid, as
// all of Put's do, until the write ends.
struct WordBulkWrite::Feed {
  // New rows with kids first, first + 1, ...; or, with old, the one row
  // that changes the stored old.
  struct Batch {
    Kid first;
    std::vector<Row> rows;
    std::optional<WordRow> old;
  };
  // Handed over some thousands of rows at a time: waking the thread for
  // each statement's rows would cost more than it saves.
  static constexpr std::size_t kRowsPerHandover = 4096;
  std::vector<Batch> outgoing;  // this thread's only
  std::size_t outgoing_rows = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::vector<Batch>> queue;
  bool closed = false;
  bool failed = false;  // the index could not take a row: build it afresh
  std::thread thread;
};

namespace {

// Rows of one INSERT: SQLite's work per statement is then shared out.
constexpr int kRowsPerInsert = 64;
constexpr int kInsertColumns = 6;

std::string InsertSql(int rows) {
  std::string sql =
      "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 季語, 文字数, 発音数) VALUES ";
  for (int i = 0; i < rows; ++i)
    sql += i ? ", (?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?)";
  return sql;
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

Text OwnText(const std::optional<std::string_view>& text) {
  if (!text) return std::nullopt;
  return std::string(*text);
}

// 品詞 and 季語 of a stored row that row changes: a column the file does
// not have keeps the stored value.
std::pair<std::optional<std::string_view>, std::optional<std::string_view>>
ValuesAfter(const WordBulkWrite::Row& row, const WordRow& old) {
  std::optional<std::string_view> part_of_speech = row.part_of_speech;
  std::optional<std::string_view> season_word = row.season_word;
  if (row.keep_part_of_speech) part_of_speech = old.part_of_speech;
  if (row.keep_season_word) season_word = old.season_word;
  return {part_of_speech, season_word};
}

std::optional<int> IntPragma(sqlite3* db, const char* name) {
  sqlite3_stmt* q = nullptr;
  std::optional<int> value;
  if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &q,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW) {
    value = sqlite3_column_int(q, 0);
  }
  sqlite3_finalize(q);
  return value;
}

// Copies the WAL of a bulk write into the file, on a connection of its
// own, so that the caller does not wait for its writes and flushes.
// PASSIVE: it never waits for a lock, and what it leaves the next
// checkpoint does.
void CheckpointOnItsOwn(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) == SQLITE_OK &&
      Exec(db, "PRAGMA synchronous = NORMAL") == SQLITE_OK) {
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
  }
  sqlite3_close(db);
}

}  // namespace

WordBulkWrite::WordBulkWrite(Store& store, bool clear_first)
    : store_(store), clear_first_(clear_first) {
  try {
    store_.AwaitCheck();
  } catch (const SQLite::Exception& e) {
    store_.Classify(e);
    failed_ = true;
    return;
  }
  sqlite3* db = store_.db_->getHandle();
  // The WAL restarts from its beginning only once the last checkpoint is
  // through.
  if (store_.checkpoint_.joinable()) store_.checkpoint_.join();
  saved_cache_size_ = IntPragma(db, "cache_size");
  if (saved_cache_size_) {
    Exec(db, "PRAGMA cache_size = -" + std::to_string(kBulkCacheKiB));
  }
  // The commit would otherwise run the checkpoint itself; Commit leaves it
  // to a thread.
  saved_autocheckpoint_ = IntPragma(db, "wal_autocheckpoint");
  if (saved_autocheckpoint_) Exec(db, "PRAGMA wal_autocheckpoint = 0");
  find_ = std::make_unique<Statement>(
      db,
      "SELECT kid, 品詞, 季語, 文字数, 発音数 FROM Ｔ言葉 "
      "WHERE 読み = ?1 AND 言葉 = ?2");
  insert_ = std::make_unique<Statement>(db, InsertSql(1).c_str());
  insert_many_ =
      std::make_unique<Statement>(db, InsertSql(kRowsPerInsert).c_str());
  kid_of_ = std::make_unique<Statement>(
      db, "SELECT kid FROM Ｔ言葉 WHERE 読み = ?1 AND 言葉 = ?2");
  update_ = std::make_unique<Statement>(
      db,
      "UPDATE Ｔ言葉 SET 品詞 = ?1, 季語 = ?2, 文字数 = ?3, 発音数 = ?4 "
      "WHERE kid = ?5");
  if (!find_->ok() || !insert_->ok() || !insert_many_->ok() || !update_->ok() ||
      !kid_of_->ok() || !Succeeded(Exec(db, "BEGIN"))) {
    failed_ = true;
    Finish();
    return;
  }
  open_ = true;
  // Data files of earlier versions carry two indexes for the draws, which
  // nothing reads now and which would more than double the work here.
  if (!Succeeded(Exec(db, "DROP INDEX IF EXISTS Ｔ言葉_頭")) ||
      !Succeeded(Exec(db, "DROP INDEX IF EXISTS Ｔ言葉_音"))) {
    failed_ = true;
    Rollback();
    return;
  }

  // What a rollback puts back: the index as it stands (moved aside when the
  // table is emptied, copied otherwise), or the queue of a build under way.
  if (store_.index_) {
    saved_index_version_ = store_.index_data_version_;
    saved_index_ = clear_first_ ? std::move(store_.index_)
                                : std::make_unique<WordIndex>(*store_.index_);
  }
  saved_ops_ = store_.QueuedIndexOps();
  if (clear_first_) {
    store_.ForgetIndex();
    if (!Succeeded(Exec(db, "DELETE FROM Ｔ言葉"))) {
      failed_ = true;
      Rollback();
      return;
    }
    store_.index_ = std::make_unique<WordIndex>();
    store_.index_data_version_ = store_.DataVersion();
  }
  if (store_.index_ || saved_ops_) StartFeed();
}

void WordBulkWrite::StartFeed() {
  auto feed = std::make_unique<Feed>();
  Feed* f = feed.get();
  try {
    feed->thread = std::thread([this, f] {
      std::unique_lock lock(f->mutex);
      for (;;) {
        f->wake.wait(lock, [f] { return f->closed || !f->queue.empty(); });
        if (f->queue.empty()) return;
        std::vector<Feed::Batch> batches = std::move(f->queue.front());
        f->queue.pop_front();
        lock.unlock();
        try {
          for (const Feed::Batch& batch : batches) {
            if (f->failed) break;
            if (batch.old) {
              ChangeInIndex(*batch.old, batch.rows.front());
            } else {
              AddToIndex(batch.first, batch.rows);
            }
          }
        } catch (...) {
          f->failed = true;  // read after the join only
        }
        lock.lock();
      }
    });
  } catch (const std::system_error&) {
    return;  // no thread: the rows go into the index as they are stored
  }
  feed_ = std::move(feed);
}

void WordBulkWrite::HandOver() {
  {
    std::lock_guard lock(feed_->mutex);
    feed_->queue.push_back(std::move(feed_->outgoing));
  }
  feed_->wake.notify_one();
  feed_->outgoing.clear();
  feed_->outgoing_rows = 0;
}

bool WordBulkWrite::StopFeed() {
  if (!feed_) return true;
  {
    std::lock_guard lock(feed_->mutex);
    feed_->queue.push_back(std::move(feed_->outgoing));
    feed_->closed = true;
  }
  feed_->wake.notify_one();
  feed_->thread.join();
  const bool fed = !feed_->failed;
  feed_.reset();
  return fed;
}

void WordBulkWrite::IndexAddAll(Kid first, std::vector<Row> rows) {
  if (!feed_) {
    AddToIndex(first, rows);
    return;
  }
  feed_->outgoing_rows += rows.size();
  feed_->outgoing.push_back({first, std::move(rows), std::nullopt});
  if (feed_->outgoing_rows >= Feed::kRowsPerHandover) HandOver();
}

void WordBulkWrite::IndexChange(WordRow old, const Row& row) {
  if (!feed_) {
    ChangeInIndex(old, row);
    return;
  }
  ++feed_->outgoing_rows;
  feed_->outgoing.push_back({old.kid, {row}, std::move(old)});
  if (feed_->outgoing_rows >= Feed::kRowsPerHandover) HandOver();
}

void WordBulkWrite::ChangeInIndex(const WordRow& old, const Row& row) {
  const auto [part_of_speech, season_word] = ValuesAfter(row, old);
  store_.IndexRemove(old);
  store_.IndexAdd(old.kid, row.reading, row.chars, row.sounds, part_of_speech,
                  season_word);
}

void WordBulkWrite::AddToIndex(Kid first, const std::vector<Row>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    store_.IndexAdd(first + static_cast<Kid>(i), row.reading, row.chars,
                    row.sounds, row.part_of_speech, row.season_word);
  }
}

WordBulkWrite::~WordBulkWrite() {
  if (open_) Rollback();
  StopFeed();
  Finish();
}

WriteResult WordBulkWrite::Put(const Row& row) {
  if (!open_) return WriteResult::kFailed;
  // Each pair comes once, so a statement of many rows fails only on one
  // that is stored already, and Flush then takes its rows one at a time:
  // a file of new words is stored without a look-up per word.
  waiting_.push_back(row);
  if (waiting_.size() < kRowsPerInsert) return WriteResult::kAdded;
  return Flush() ? WriteResult::kAdded : WriteResult::kFailed;
}

bool WordBulkWrite::PutOne(const Row& row) {
  if (clear_first_) return InsertOne(row);
  find_->Bind(1, row.reading);
  find_->Bind(2, row.word);
  const int found = find_->Step();
  std::optional<WordRow> old;
  if (found == SQLITE_ROW) {
    old = WordRow{find_->Int(0),
                  std::string(row.word),
                  std::string(row.reading),
                  OwnText(find_->Text(1)),
                  OwnText(find_->Text(2)),
                  static_cast<int>(find_->Int(3)),
                  static_cast<int>(find_->Int(4))};
  }
  find_->Reset();
  if (found != SQLITE_ROW && !Succeeded(found)) {
    failed_tag_ = row.tag;
    return false;
  }
  if (!old) return InsertOne(row);
  const auto [part_of_speech, season_word] = ValuesAfter(row, *old);
  update_->Bind(1, part_of_speech);
  update_->Bind(2, season_word);
  update_->Bind(3, std::int64_t{row.chars});
  update_->Bind(4, std::int64_t{row.sounds});
  update_->Bind(5, old->kid);
  const int done = update_->Step();
  update_->Reset();
  if (!Succeeded(done)) {
    failed_tag_ = row.tag;
    return false;
  }
  IndexChange(std::move(*old), row);
  return true;
}

// One row's values of InsertSql, after the first at parameters.
void WordBulkWrite::BindRow(Statement& q, int at, const Row& row) {
  q.Bind(at + 1, row.word, row.terminated);
  q.Bind(at + 2, row.reading, row.terminated);
  q.Bind(at + 3, row.part_of_speech, row.terminated);
  q.Bind(at + 4, row.season_word, row.terminated);
  q.Bind(at + 5, std::int64_t{row.chars});
  q.Bind(at + 6, std::int64_t{row.sounds});
}

bool WordBulkWrite::InsertOne(const Row& row) {
  // Never outside the transaction, which SQLite may have ended on an error.
  if (sqlite3_get_autocommit(store_.db_->getHandle())) return false;
  Statement& q = *insert_;
  BindRow(q, 0, row);
  const int done = q.Step();
  q.Reset();
  if (!Succeeded(done)) {
    failed_tag_ = row.tag;
    return false;
  }
  IndexAddAll(sqlite3_last_insert_rowid(store_.db_->getHandle()), {row});
  return true;
}

bool WordBulkWrite::Flush() {
  if (waiting_.empty()) return true;
  std::vector<Row> rows = std::move(waiting_);
  waiting_.clear();
  if (rows.size() < kRowsPerInsert) {
    for (const Row& row : rows) {
      if (!PutOne(row)) return false;
    }
    return true;
  }
  Statement& q = *insert_many_;
  for (int i = 0; i < kRowsPerInsert; ++i) {
    BindRow(q, i * kInsertColumns, rows[static_cast<std::size_t>(i)]);
  }
  const int done = q.Step();
  q.Reset();
  if (done != SQLITE_DONE && sqlite3_get_autocommit(store_.db_->getHandle())) {
    // SQLite gave up the whole transaction (a full disk, an I/O error).
    failed_tag_ = rows.front().tag;
    return Succeeded(done);
  }
  if (done != SQLITE_DONE) {
    // The statement left nothing behind. One at a time changes the rows
    // stored already, or names the row refused.
    for (const Row& row : rows) {
      if (!PutOne(row)) return false;
    }
    return true;
  }
  // One statement numbers its rows one after another; the first row's kid
  // confirms it before the index takes them.
  const Kid last = sqlite3_last_insert_rowid(store_.db_->getHandle());
  const Kid first = last - kRowsPerInsert + 1;
  kid_of_->Bind(1, rows.front().reading);
  kid_of_->Bind(2, rows.front().word);
  const bool numbered =
      kid_of_->Step() == SQLITE_ROW && kid_of_->Int(0) == first;
  kid_of_->Reset();
  if (!numbered) {
    StopFeed();
    store_.ForgetIndex();
    return true;
  }
  IndexAddAll(first, std::move(rows));
  return true;
}

bool WordBulkWrite::Commit() {
  if (!open_) return false;
  if (!Flush()) {
    Rollback();
    return false;
  }
  if (!Succeeded(Exec(store_.db_->getHandle(), "COMMIT"))) {
    failed_tag_ = 0;
    Rollback();
    return false;
  }
  open_ = false;
  if (!StopFeed()) store_.ForgetIndex();
  saved_index_.reset();
  Finish();
  CheckpointSoon();
  return true;
}

void WordBulkWrite::CheckpointSoon() {
  sqlite3* db = store_.db_->getHandle();
  const char* file = sqlite3_db_filename(db, "main");
  if (!file || !*file) return;
  try {
    store_.checkpoint_ = std::jthread(CheckpointOnItsOwn, std::string(file));
  } catch (const std::exception&) {
    // No thread to be had: this one, then.
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
  }
}

bool WordBulkWrite::Succeeded(int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE) return true;
  // The store says why, as for its own writes.
  store_.Classify(SQLite::Exception(store_.db_->getHandle(), code));
  return false;
}

void WordBulkWrite::Rollback() {
  StopFeed();
  Exec(store_.db_->getHandle(), "ROLLBACK");
  open_ = false;
  if (saved_index_) {
    store_.StopIndexBuild();
    store_.index_ = std::move(saved_index_);
    store_.index_data_version_ = saved_index_version_;
  } else if (saved_ops_ && store_.QueuedIndexOps()) {
    store_.TruncateIndexOps(*saved_ops_);
  } else if (store_.index_ || saved_ops_) {
    // Nothing to put back: build it afresh from the table as it is again.
    store_.ForgetIndex();
    store_.StartIndexBuild();
  }
}

void WordBulkWrite::Finish() {
  find_.reset();
  insert_.reset();
  insert_many_.reset();
  update_.reset();
  kid_of_.reset();
  waiting_.clear();
  sqlite3* db = store_.db_->getHandle();
  if (saved_cache_size_) {
    Exec(db, "PRAGMA cache_size = " + std::to_string(*saved_cache_size_));
    saved_cache_size_.reset();
  }
  if (saved_autocheckpoint_) {
    Exec(db, "PRAGMA wal_autocheckpoint = " +
                 std::to_string(*saved_autocheckpoint_));
    saved_autocheckpoint_.reset();
  }
}

}  // namespace wadorimina::store
