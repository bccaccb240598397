#include "store/word_bulk.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <malloc.h>
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "store/background.h"
#include "store/store_internal.h"
#include "store/word_index.h"

namespace wadorimina::store {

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
  Background work;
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

// A view without a copy when a NUL follows it: SQLite then reads it in
// place for the length checks of the table.
void BindView(SQLite::Statement& q, int i, std::string_view text,
              bool terminated) {
  if (terminated) {
    q.bindNoCopy(i, text.data());
  } else {
    q.bind(i, std::string(text));
  }
}

void BindView(SQLite::Statement& q, int i,
              const std::optional<std::string_view>& text, bool terminated) {
  if (text) {
    BindView(q, i, *text, terminated);
  } else {
    q.bind(i);
  }
}

// SQLITE_ROW, SQLITE_DONE or an error; the statement is ready again after.
int StepOnce(SQLite::Statement& q) {
  const int step = q.tryExecuteStep();
  q.tryReset();
  return step;
}

void Unbind(SQLite::Statement& q) {
  try {
    q.clearBindings();
  } catch (const SQLite::Exception&) {
  }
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

std::optional<int> IntPragma(SQLite::Database& db, const char* name) {
  try {
    return db.execAndGet(std::string("PRAGMA ") + name).getInt();
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

// Copies the WAL of a bulk write into the file, on a connection of its
// own, so that the caller does not wait for its writes and flushes.
// PASSIVE: it never waits for a lock, and what it leaves the next
// checkpoint does.
void CheckpointOnItsOwn(const std::string& path) {
  try {
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
    if (db.tryExec("PRAGMA synchronous = NORMAL") == SQLITE_OK) {
      sqlite3_wal_checkpoint_v2(db.getHandle(), "main",
                                SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
  } catch (const SQLite::Exception&) {
    // The next checkpoint copies it.
  }
}

// A build's snapshot would lack writes still held in a transaction: then
// the first draw makes the index on the connection itself.
void StartBuildOutsideTransaction(Store& store) {
  if (sqlite3_get_autocommit(store.shared().db->getHandle())) {
    store.shared().index.StartBuild();
  }
}

}  // namespace

DrawIndexBuildPause::DrawIndexBuildPause(Store& store) : store_(store) {
  DrawIndex& index = store_.shared().index;
  if (index.building()) {
    index.Forget();
    paused_ = true;
  }
}

DrawIndexBuildPause::~DrawIndexBuildPause() {
  if (paused_ && !store_.shared().index.following()) {
    StartBuildOutsideTransaction(store_);
  }
}

WordBulkWrite::WordBulkWrite(Store& store, bool clear_first, IndexUpkeep upkeep)
    : store_(store), clear_first_(clear_first), upkeep_(upkeep) {
  try {
    Begin();
  } catch (const std::exception& e) {
    // Short of memory for the statements or the copy of the index: the
    // store says so, and nothing is written.
    store_.Classify(e);
    failed_ = true;
    if (open_) Rollback();
    Finish();
  }
}

void WordBulkWrite::Begin() {
  if (!store_.Checked()) {
    store_.Classify(
        SQLite::Exception("the data file is damaged", SQLITE_CORRUPT));
    failed_ = true;
    return;
  }
  SQLite::Database& db = this->db();
  // The WAL restarts from its beginning only once the last checkpoint is
  // through.
  store_.shared().checkpoint.Wait();
  saved_cache_size_ = IntPragma(db, "cache_size");
  if (saved_cache_size_) {
    db.tryExec("PRAGMA cache_size = -" + std::to_string(kBulkCacheKiB));
  }
  // The commit would otherwise run the checkpoint itself; Commit leaves it
  // to a thread.
  saved_autocheckpoint_ = IntPragma(db, "wal_autocheckpoint");
  if (saved_autocheckpoint_) db.tryExec("PRAGMA wal_autocheckpoint = 0");
  try {
    find_ = std::make_unique<SQLite::Statement>(
        db,
        "SELECT kid, 品詞, 季語, 文字数, 発音数 FROM Ｔ言葉 "
        "WHERE 読み = ?1 AND 言葉 = ?2");
    insert_ = std::make_unique<SQLite::Statement>(db, InsertSql(1));
    insert_many_ =
        std::make_unique<SQLite::Statement>(db, InsertSql(kRowsPerInsert));
    kid_of_ = std::make_unique<SQLite::Statement>(
        db, "SELECT kid FROM Ｔ言葉 WHERE 読み = ?1 AND 言葉 = ?2");
    update_ = std::make_unique<SQLite::Statement>(
        db,
        "UPDATE Ｔ言葉 SET 品詞 = ?1, 季語 = ?2, 文字数 = ?3, 発音数 = ?4 "
        "WHERE kid = ?5");
  } catch (const SQLite::Exception&) {
    failed_ = true;
    Finish();
    return;
  }
  if (!Succeeded(db.tryExec("BEGIN"))) {
    failed_ = true;
    Finish();
    return;
  }
  open_ = true;
  // Data files of earlier versions carry two indexes for the draws, which
  // nothing reads now and which would more than double the work here.
  if (!Succeeded(db.tryExec("DROP INDEX IF EXISTS Ｔ言葉_頭")) ||
      !Succeeded(db.tryExec("DROP INDEX IF EXISTS Ｔ言葉_音"))) {
    failed_ = true;
    Rollback();
    return;
  }
  // The season words' index, kept up row by row, costs a clear-read of
  // many rows a fifth more than made afresh before the commit (a rollback
  // puts it back), which also gives it to a large file made before it. An
  // add-read keeps it up: made afresh, it would cost the whole table.
  if (RemakesSeasonIndex() &&
      !Succeeded(db.tryExec("DROP INDEX IF EXISTS SeasonWord"))) {
    failed_ = true;
    Rollback();
    return;
  }

  // A store that follows no index (palo's) gets none from a read either.
  const bool followed = index().following();
  if (followed && upkeep_ == IndexUpkeep::kRebuild) {
    index().Forget();
    rebuild_index_ = true;
  }
  // What a rollback puts back: the index as it stands (moved aside when the
  // table is emptied), or the queue of a build under way.
  saved_ = index().Save(clear_first_);
  if (clear_first_) {
    index().Forget();
    if (!Succeeded(db.tryExec("DELETE FROM Ｔ言葉"))) {
      failed_ = true;
      Rollback();
      return;
    }
    if (followed && !rebuild_index_) index().StartEmpty();
  }
  if (index().following() || saved_.queued) StartFeed();
}

SQLite::Database& WordBulkWrite::db() { return *store_.shared().db; }

DrawIndex& WordBulkWrite::index() { return store_.shared().index; }

void WordBulkWrite::StartFeed() {
  auto feed = std::make_unique<Feed>();
  Feed* f = feed.get();
  feed->work = Background(
      [this, f] {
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
      },
      Turn::kBeside, NoThread::kSkip);
  // No thread: the rows go into the index as they are stored.
  if (feed->work.pending()) feed_ = std::move(feed);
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
  feed_->work.Wait();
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
  index().Remove(old);
  index().Add(old.kid, row.reading, row.chars, row.sounds, part_of_speech,
              season_word);
}

void WordBulkWrite::AddToIndex(Kid first, const std::vector<Row>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    index().Add(first + static_cast<Kid>(i), row.reading, row.chars, row.sounds,
                row.part_of_speech, row.season_word);
  }
}

WordBulkWrite::~WordBulkWrite() {
  if (open_) Rollback();
  StopFeed();
  Finish();
}

WriteResult WordBulkWrite::Put(const Row& row) {
  if (!open_) return WriteResult::kFailed;
  try {
    // Each pair comes once, so a statement of many rows fails only on one
    // that is stored already, and Flush then takes its rows one at a time:
    // a file of new words is stored without a look-up per word.
    waiting_.push_back(row);
    if (waiting_.size() < kRowsPerInsert) return WriteResult::kAdded;
    return Flush() ? WriteResult::kAdded : WriteResult::kFailed;
  } catch (const std::exception& e) {
    // Short of memory: the caller stops, and the write rolls back.
    store_.Classify(e);
    failed_tag_ = row.tag;
    return WriteResult::kFailed;
  }
}

bool WordBulkWrite::PutOne(const Row& row) {
  if (clear_first_) return InsertOne(row);
  SQLite::Statement& find = *find_;
  BindView(find, 1, row.reading, row.terminated);
  BindView(find, 2, row.word, row.terminated);
  const int found = find.tryExecuteStep();
  std::optional<WordRow> old;
  if (found == SQLITE_ROW) {
    old = WordRow{
        find.getColumn(0).getInt64(),       std::string(row.word),
        std::string(row.reading),           OwnText(TextAt(find.getColumn(1))),
        OwnText(TextAt(find.getColumn(2))), find.getColumn(3).getInt(),
        find.getColumn(4).getInt()};
  }
  find.tryReset();
  Unbind(find);
  if (found != SQLITE_ROW && !Succeeded(found)) {
    failed_tag_ = row.tag;
    return false;
  }
  if (!old) return InsertOne(row);
  const auto [part_of_speech, season_word] = ValuesAfter(row, *old);
  SQLite::Statement& update = *update_;
  BindView(update, 1, part_of_speech, false);
  BindView(update, 2, season_word, false);
  update.bind(3, row.chars);
  update.bind(4, row.sounds);
  update.bind(5, static_cast<std::int64_t>(old->kid));
  const int done = StepOnce(update);
  Unbind(update);
  if (!Succeeded(done)) {
    failed_tag_ = row.tag;
    return false;
  }
  IndexChange(std::move(*old), row);
  return true;
}

// One row's values of InsertSql, after the first at parameters.
void WordBulkWrite::BindRow(SQLite::Statement& q, int at, const Row& row) {
  BindView(q, at + 1, row.word, row.terminated);
  BindView(q, at + 2, row.reading, row.terminated);
  BindView(q, at + 3, row.part_of_speech, row.terminated);
  BindView(q, at + 4, row.season_word, row.terminated);
  q.bind(at + 5, row.chars);
  q.bind(at + 6, row.sounds);
}

bool WordBulkWrite::InsertOne(const Row& row) {
  // Never outside the transaction, which SQLite may have ended on an error.
  if (sqlite3_get_autocommit(db().getHandle())) return false;
  SQLite::Statement& q = *insert_;
  BindRow(q, 0, row);
  const int done = StepOnce(q);
  Unbind(q);
  if (!Succeeded(done)) {
    failed_tag_ = row.tag;
    return false;
  }
  IndexAddAll(db().getLastInsertRowid(), {row});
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
  SQLite::Statement& q = *insert_many_;
  for (int i = 0; i < kRowsPerInsert; ++i) {
    BindRow(q, i * kInsertColumns, rows[static_cast<std::size_t>(i)]);
  }
  const int done = StepOnce(q);
  Unbind(q);
  if (done != SQLITE_DONE && sqlite3_get_autocommit(db().getHandle())) {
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
  const Kid last = db().getLastInsertRowid();
  const Kid first = last - kRowsPerInsert + 1;
  SQLite::Statement& kid_of = *kid_of_;
  BindView(kid_of, 1, rows.front().reading, rows.front().terminated);
  BindView(kid_of, 2, rows.front().word, rows.front().terminated);
  const bool numbered = kid_of.tryExecuteStep() == SQLITE_ROW &&
                        kid_of.getColumn(0).getInt64() == first;
  kid_of.tryReset();
  Unbind(kid_of);
  if (!numbered) {
    StopFeed();
    index().Forget();
    return true;
  }
  IndexAddAll(first, std::move(rows));
  return true;
}

bool WordBulkWrite::Commit() {
  if (!open_) return false;
  bool flushed = false;
  try {
    flushed = Flush();
  } catch (const std::exception& e) {
    store_.Classify(e);
    failed_tag_ = 0;
  }
  if (!flushed) {
    Rollback();
    return false;
  }
  if (RemakesSeasonIndex()) index().AddSeasonIndex();
  if (!Succeeded(db().tryExec("COMMIT"))) {
    failed_tag_ = 0;
    Rollback();
    return false;
  }
  open_ = false;
  if (!StopFeed()) index().Forget();
  saved_ = {};
  Finish();
  CheckpointSoon();
  return true;
}

void WordBulkWrite::CheckpointSoon() {
  const char* file = sqlite3_db_filename(db().getHandle(), "main");
  if (!file || !*file) return;
  store_.shared().checkpoint =
      Background([path = std::string(file)] { CheckpointOnItsOwn(path); });
}

bool WordBulkWrite::Succeeded(int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE) return true;
  // The store says why, as for its own writes.
  store_.Classify(SQLite::Exception(db().getHandle(), code));
  return false;
}

void WordBulkWrite::Rollback() {
  StopFeed();
  db().tryExec("ROLLBACK");
  open_ = false;
  index().Restore(std::move(saved_));
  saved_ = {};
}

void WordBulkWrite::Finish() {
  find_.reset();
  insert_.reset();
  insert_many_.reset();
  update_.reset();
  kid_of_.reset();
  waiting_.clear();
  if (saved_cache_size_) {
    db().tryExec("PRAGMA cache_size = " + std::to_string(*saved_cache_size_));
    saved_cache_size_.reset();
  }
  if (saved_autocheckpoint_) {
    db().tryExec("PRAGMA wal_autocheckpoint = " +
                 std::to_string(*saved_autocheckpoint_));
    saved_autocheckpoint_.reset();
  }
  if (std::exchange(rebuild_index_, false)) {
    // The page cache just given up goes back to the system first: the
    // build's threads take theirs from arenas of their own.
    ::malloc_trim(0);
    StartBuildOutsideTransaction(store_);
  }
}

}  // namespace wadorimina::store
