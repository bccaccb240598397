#include "store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "store/damage_check.h"
#include "store/schema.h"
#include "store/store_internal.h"

namespace wadorimina::store {
namespace {

struct TableSpec {
  const char* name;
  std::vector<const char*> columns;
};

const std::array<TableSpec, 11>& RequiredSchema() {
  static const std::array<TableSpec, 11> kSchema = {{
      {"Ｔ言葉", {"言葉", "読み", "品詞", "季語", "文字数", "発音数", "kid"}},
      {"Ｔしりとり今回", {"言葉", "読み", "回数", "名前"}},
      {"Ｔ環境", {"キー", "内容"}},
      {"Ｔ環境オリジナル", {"キー", "内容"}},
      {"Ｔ開始時画面", {"画面名", "表示順"}},
      {"Ｔ品詞", {"品詞", "表示順"}},
      {"Ｑ季語", {"季語"}},
      {"Ｔ俳句１段落方法", {"俳句方法", "表示順"}},
      {"Ｔ俳句２段落方法", {"俳句方法", "表示順"}},
      {"Ｔ俳句３段落方法", {"俳句方法", "表示順", "助詞入り"}},
      {"Ｔ季語指定", {"季語", "表示順"}},
  }};
  return kSchema;
}

int CodeOf(const std::exception& error) {
  if (const auto* e = dynamic_cast<const SQLite::Exception*>(&error)) {
    const int extended = e->getExtendedErrorCode();
    return extended > 0 ? extended : e->getErrorCode();
  }
  return 0;
}

OpenError ErrorFrom(const std::string& path, const SQLite::Exception& e) {
  const std::string code = std::to_string(e.getExtendedErrorCode());
  switch (e.getErrorCode() & 0xFF) {
    case SQLITE_NOTADB:
      return {OpenErrorKind::kNotDataFile, path, code};
    case SQLITE_CANTOPEN:
      // The file was there a moment ago; its folder may refuse the journal.
      return {OpenErrorKind::kCannotOpen, path, code};
  }
  OpenErrorKind kind = OpenErrorKind::kOther;
  switch (FailureOf(e).kind) {
    case FailureKind::kBusy:
      kind = OpenErrorKind::kBusy;
      break;
    case FailureKind::kReadOnly:
      kind = OpenErrorKind::kReadOnly;
      break;
    case FailureKind::kFull:
      kind = OpenErrorKind::kFull;
      break;
    case FailureKind::kDamaged:
      kind = OpenErrorKind::kDamaged;
      break;
    case FailureKind::kDiskError:
      kind = OpenErrorKind::kDiskError;
      break;
    case FailureKind::kMemory:
      kind = OpenErrorKind::kMemory;
      break;
    case FailureKind::kRefused:
    case FailureKind::kOther:
      break;
  }
  return {kind, path, code};
}

// What the name is before SQLite is asked: SQLite would call a folder or a
// link loop merely "unable to open".
std::optional<OpenErrorKind> FileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec == std::errc::too_many_symbolic_link_levels) {
    return OpenErrorKind::kLinkLoop;
  }
  if (status.type() == fs::file_type::not_found || ec) {
    return OpenErrorKind::kMissing;
  }
  if (status.type() == fs::file_type::directory) return OpenErrorKind::kFolder;
  if (status.type() != fs::file_type::regular) {
    return OpenErrorKind::kNotRegular;
  }
  // The journal beside the file needs a folder that can be written.
  const fs::path folder = fs::absolute(path, ec).parent_path();
  if (::access(path.c_str(), W_OK) != 0 ||
      (!folder.empty() && ::access(folder.c_str(), W_OK | X_OK) != 0)) {
    return OpenErrorKind::kReadOnly;
  }
  return std::nullopt;
}

}  // namespace

void BindText(SQLite::Statement& q, int index, const Text& value) {
  if (value) {
    q.bind(index, *value);
  } else {
    q.bind(index);
  }
}

Text ColumnText(const SQLite::Column& c) {
  if (c.isNull()) return std::nullopt;
  return c.getString();
}

std::optional<std::string_view> TextAt(const SQLite::Column& c) {
  if (c.isNull()) return std::nullopt;
  const char* text = c.getText();
  return std::string_view(text, static_cast<std::size_t>(c.getBytes()));
}

SQLite::Statement& StatementCache::Get(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    it = statements_.emplace(sql, std::make_unique<SQLite::Statement>(db_, sql))
             .first;
  }
  return *it->second;
}

std::string OpenErrorMessage(const OpenError& error) {
  std::string reason;
  switch (error.kind) {
    case OpenErrorKind::kMissing:
      reason = "ファイルが見つかりません。";
      break;
    case OpenErrorKind::kNotDataFile:
      reason = "データファイルではないか、こわれています。";
      break;
    case OpenErrorKind::kSchema:
      reason = "データファイルに「" + error.detail + "」がありません。";
      break;
    case OpenErrorKind::kBusy:
      reason = FailureReason({FailureKind::kBusy});
      break;
    case OpenErrorKind::kReadOnly:
      reason = FailureReason({FailureKind::kReadOnly});
      break;
    case OpenErrorKind::kFull:
      reason = FailureReason({FailureKind::kFull});
      break;
    case OpenErrorKind::kDamaged:
      reason = FailureReason({FailureKind::kDamaged});
      break;
    case OpenErrorKind::kFolder:
      reason = "ファイルではなく、フォルダーです。";
      break;
    case OpenErrorKind::kLinkLoop:
      reason =
          "シンボリックリンクが輪になっていて、ファイルにたどり着けません。";
      break;
    case OpenErrorKind::kNotRegular:
      reason = "ふつうのファイルではありません。";
      break;
    case OpenErrorKind::kNewer:
      reason =
          "新しい版のプログラムで作られたデータファイルです。"
          "この版では使えません。";
      break;
    case OpenErrorKind::kCannotOpen:
      reason =
          "ファイルを開けませんでした。"
          "ファイルかフォルダーに書き込めないのかもしれません。";
      break;
    case OpenErrorKind::kDiskError:
      reason = FailureReason({FailureKind::kDiskError});
      break;
    case OpenErrorKind::kMemory:
      reason = FailureReason({FailureKind::kMemory});
      break;
    case OpenErrorKind::kOther:
      reason = "原因のわからないエラーです（番号 " + error.detail + "）。";
      break;
  }
  return "データファイルを開けません。\r" + error.path + "\r" + reason;
}

Failure FailureOf(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) {
    return {FailureKind::kMemory, 0};
  }
  const int code = CodeOf(error);
  FailureKind kind = FailureKind::kOther;
  switch (code == SQLITE_IOERR_NOMEM ? SQLITE_NOMEM : code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      kind = FailureKind::kBusy;
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      kind = FailureKind::kReadOnly;
      break;
    case SQLITE_FULL:
      kind = FailureKind::kFull;
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      kind = FailureKind::kDamaged;
      break;
    case SQLITE_CONSTRAINT:
    case SQLITE_TOOBIG:
      kind = FailureKind::kRefused;
      break;
    case SQLITE_IOERR:
      kind = FailureKind::kDiskError;
      break;
    case SQLITE_NOMEM:
      kind = FailureKind::kMemory;
      break;
  }
  return {kind, code};
}

std::string FailureReason(const Failure& failure) {
  switch (failure.kind) {
    case FailureKind::kBusy:
      return "ほかのプログラムが使っています。"
             "しばらくしてからやり直してください。";
    case FailureKind::kReadOnly:
      return "書き込みが許されていません（読み取り専用です）。";
    case FailureKind::kFull:
      return "ディスクがいっぱいです。";
    case FailureKind::kDamaged:
      return "データファイルがこわれています。";
    case FailureKind::kRefused:
      return "データファイルが受け付けない値です。";
    case FailureKind::kDiskError:
      return "ディスクの読み書きに失敗しました。";
    case FailureKind::kMemory:
      return "メモリが足りません。"
             "ほかのプログラムを閉じてから、やり直してください。";
    case FailureKind::kOther:
      break;
  }
  return "原因のわからないエラーです（番号 " + std::to_string(failure.code) +
         "）。";
}

std::string FailureMessage(std::string_view what, const std::string& path,
                           const Failure& failure) {
  return std::string(what) + "\r" + path + "\r" + FailureReason(failure);
}

Store::Store(std::string path, std::unique_ptr<SQLite::Database> db)
    : path_(path), shared_(std::make_unique<Shared>(path, std::move(db))) {}

Store::~Store() {
  // Held writes were accepted: they wait for the check's word rather than
  // go with the program.
  transact_depth_ = 0;
  if (held_ && !damaged_) Settle(true);
  if (held_) EndHeld(false);
  // The check first: it may be reading what the rest is made of.
  check_.reset();
}

SQLite::Database& Store::db() { return *shared_->db; }

void Store::ForgetIndex() { shared_->index.Forget(); }

void Store::Configure() {
  db().setBusyTimeout(kBusyTimeoutMs);
  db().exec("PRAGMA synchronous = NORMAL");
}

void Store::UseWal() {
  if (db().execAndGet("PRAGMA journal_mode").getString() == "wal") return;
  // The switch needs the file to itself for a moment: the build's readers
  // first.
  shared_->index.FinishBuild();
  db().exec("PRAGMA journal_mode = WAL");
}

std::variant<std::unique_ptr<Store>, OpenError> Store::Open(
    const std::string& path, const OpenOptions& options) {
  try {
    if (auto problem = FileProblem(path)) {
      return OpenError{*problem, path, ""};
    }
    // Only the store's own thread uses this connection, so SQLite's lock
    // around every call buys nothing.
    auto db = std::make_unique<SQLite::Database>(
        path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db->getHandle(), "main") == 1) {
      return OpenError{OpenErrorKind::kReadOnly, path, ""};
    }
    // Before anything else reads it, so that a newer file is left as it is.
    if (db->execAndGet("PRAGMA user_version").getInt() > kSchemaVersion) {
      return OpenError{OpenErrorKind::kNewer, path, ""};
    }
    // Reads every page once: pages overwritten in the middle show here and
    // not halfway through a game.
    const bool check_now = db->execAndGet("PRAGMA page_count").getInt64() <
                           options.background_check_pages;
    if (check_now &&
        db->execAndGet("PRAGMA quick_check(1)").getString() != "ok") {
      return OpenError{OpenErrorKind::kDamaged, path, ""};
    }
    for (const TableSpec& table : RequiredSchema()) {
      SQLite::Statement q(*db, "SELECT name FROM pragma_table_info(?1)");
      q.bind(1, table.name);
      std::vector<std::string> have;
      while (q.executeStep()) have.push_back(q.getColumn(0).getString());
      if (have.empty()) {
        return OpenError{OpenErrorKind::kSchema, path, table.name};
      }
      for (const char* column : table.columns) {
        if (std::find(have.begin(), have.end(), column) == have.end()) {
          return OpenError{OpenErrorKind::kSchema, path,
                           std::string(table.name) + "." + column};
        }
      }
    }
    std::unique_ptr<Store> store(new Store(path, std::move(db)));
    store->shared_->index.set_kids_per_build_part(
        std::max<std::int64_t>(1, options.kids_per_build_part));
    store->Configure();
    if (check_now) {
      store->UseWal();
    } else {
      // Only a file without WAL waits for the build's readers to commit.
      store->wal_after_check_ =
          store->db().execAndGet("PRAGMA journal_mode").getString() != "wal";
    }
    // A large file gets the record at its first game instead: the write
    // would wait for its damage check. The same for the pictures' table,
    // at its first picture. One made before the season words' index goes
    // without it: made over a large table, it would hold the file a while.
    if (check_now) {
      store->EnsureRecordTables();
      store->AddPictureTable();
      store->shared_->index.AddSeasonIndex();
    }
    store->check_pending_ = !check_now;
    store->build_pending_ = options.build_draw_index;
    if (options.start_background) store->StartBackground();
    return store;
  } catch (const SQLite::Exception& e) {
    return ErrorFrom(path, e);
  } catch (const std::bad_alloc&) {
    return OpenError{OpenErrorKind::kMemory, path, ""};
  }
}

std::variant<std::unique_ptr<Store>, OpenError> Store::Create(
    const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    return OpenError{OpenErrorKind::kOther, path, "すでにあります"};
  }
  try {
    auto db = std::make_unique<SQLite::Database>(
        path,
        SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX,
        kBusyTimeoutMs);
    db->exec(kSchemaSql);
    db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    std::unique_ptr<Store> store(new Store(path, std::move(db)));
    store->Configure();
    store->UseWal();
    store->EnsureRecordTables();
    return store;
  } catch (const SQLite::Exception& e) {
    return ErrorFrom(path, e);
  } catch (const std::bad_alloc&) {
    return OpenError{OpenErrorKind::kMemory, path, ""};
  }
}

namespace {

// Transact's nesting, undone on every way out of the body.
class Nested {
 public:
  explicit Nested(int& depth) : depth_(depth) { ++depth_; }
  ~Nested() { --depth_; }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;

 private:
  int& depth_;
};

void Quietly(sqlite3* handle, const char* sql) {
  sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
}

}  // namespace

bool Store::Transact(const std::function<void()>& body) {
  sqlite3* handle = db().getHandle();
  NoteHeldGone();
  // A body inside another transaction (the held one, or an outer body)
  // becomes a savepoint of it; the outermost begins, and commits unless its
  // writes are held.
  const bool begins = sqlite3_get_autocommit(handle) != 0;
  bool in_savepoint = false;
  try {
    if (begins) {
      db().exec("BEGIN");
      transact_began_ = true;
    }
    db().exec("SAVEPOINT transact");
    in_savepoint = true;
    {
      Nested nested(transact_depth_);
      body();
    }
    in_savepoint = false;
    db().exec("RELEASE transact");
    if (begins && !held_) db().exec("COMMIT");
    if (begins) transact_began_ = false;
    return true;
  } catch (const std::exception& e) {
    Classify(e);
  } catch (...) {
    // A body may throw its own kind to leave early.
    last_failure_ = Failure{};
  }
  if (begins) {
    // Whatever it held began with it.
    Quietly(handle, "ROLLBACK");
    if (held_) EndHeld(false);
    transact_began_ = false;
  } else if (in_savepoint) {
    Quietly(handle, "ROLLBACK TO transact");
    Quietly(handle, "RELEASE transact");
  }
  // The index may hold rows that the rollback took away.
  ForgetIndex();
  return false;
}

void Store::MarkDamaged() {
  if (damaged_) return;
  damaged_ = true;
  // Nothing held reaches a damaged file.
  if (held_ && transact_depth_ == 0) EndHeld(false);
  // Writing into broken pages would spread the damage.
  sqlite3_exec(db().getHandle(), "PRAGMA query_only = 1", nullptr, nullptr,
               nullptr);
}

void Store::StartDamageCheck() {
  try {
    check_ = std::make_unique<DamageCheck>(path_);
  } catch (const SQLite::Exception&) {
    // Without a second connection the check runs here, as a small file's
    // does.
    try {
      if (db().execAndGet("PRAGMA quick_check(1)").getString() != "ok") {
        MarkDamaged();
      }
    } catch (const SQLite::Exception& e) {
      Classify(e);
    }
  }
}

void Store::StartPendingCheck() {
  if (!check_pending_) return;
  check_pending_ = false;
  StartDamageCheck();
}

void Store::StartBackground() {
  StartPendingCheck();
  if (build_pending_) {
    build_pending_ = false;
    // A draw that came first has built it already; inside a transaction
    // the snapshots would lack its writes, and the first draw builds it.
    if (!shared_->index.following() &&
        sqlite3_get_autocommit(db().getHandle())) {
      shared_->index.StartBuild();
    }
  }
}

void Store::AwaitCheck(Hold hold) {
  // A write before StartBackground: the check starts now, as at opening.
  StartPendingCheck();
  sqlite3* handle = db().getHandle();
  NoteHeldGone();
  if (check_ && !damaged_) {
    const bool in_transaction = sqlite3_get_autocommit(handle) == 0;
    if (hold == Hold::kMay && !check_->done()) {
      // Only the cache holds the writes: spilling would write pages of a
      // file not yet known sound.
      if (held_) return;
      if (!in_transaction) db().exec("BEGIN");
      if (!in_transaction || (transact_depth_ > 0 && transact_began_)) {
        held_ = true;
        held_from_changes_ = sqlite3_total_changes64(handle);
        Quietly(handle, "PRAGMA cache_spill = OFF");
        return;
      }
    }
    if (transact_depth_ == 0 && (held_ || !in_transaction)) {
      Settle(true);
    } else if (check_->Damaged()) {
      // Inside a body: its transaction drops what it holds as it ends.
      MarkDamaged();
    }
  }
  if (damaged_) {
    throw SQLite::Exception("the data file is damaged", SQLITE_CORRUPT);
  }
  if (wal_after_check_) {
    // Known sound now. A commit in the file's own journal waits for the
    // build's readers; so does the switch, which waits for a write outside
    // a transaction.
    shared_->index.FinishBuild();
    if (!check_ && sqlite3_get_autocommit(handle)) {
      UseWal();
      wal_after_check_ = false;
    }
  }
}

bool Store::Settle(bool wait) {
  if (!check_ || transact_depth_ > 0) return false;
  if (!wait && !check_->done()) return false;
  const bool found = check_->Damaged() && !damaged_;
  check_.reset();
  if (held_) EndHeld(!found && !damaged_);
  if (found) MarkDamaged();
  return found;
}

void Store::StopHolding() {
  held_ = false;
  Quietly(db().getHandle(), "PRAGMA cache_spill = ON");
}

void Store::HeldUndone() {
  ForgetIndex();
  picture_table_ = false;
}

void Store::EndHeld(bool commit) {
  sqlite3* handle = db().getHandle();
  StopHolding();
  if (sqlite3_get_autocommit(handle)) return;
  if (commit) {
    try {
      if (wal_after_check_) shared_->index.FinishBuild();
    } catch (const std::exception&) {
      // An index short of memory is built afresh by the next draw.
      ForgetIndex();
    }
    const int code = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    held_lost_ = FailureOf(SQLite::Exception(handle, code));
  }
  Quietly(handle, "ROLLBACK");
  HeldUndone();
}

void Store::NoteHeldGone() {
  sqlite3* handle = db().getHandle();
  if (!held_ || !sqlite3_get_autocommit(handle)) return;
  StopHolding();
  // A lock that the first write could not take undid nothing.
  if (sqlite3_total_changes64(handle) > held_from_changes_) {
    held_lost_ = last_failure_;
  }
  HeldUndone();
}

std::optional<Failure> Store::TakeHeldWritesLost() {
  NoteHeldGone();
  return std::exchange(held_lost_, std::nullopt);
}

bool Store::DamageCheckUnderWay() const {
  return check_pending_ || (check_ && !check_->done());
}

bool Store::TakeDamageFound() {
  if (transact_depth_ > 0) return false;
  if (held_ && damaged_) EndHeld(false);
  // A writer that met the check first took it, and said so itself.
  if (!check_ || !check_->done()) return false;
  return Settle(false);
}

bool Store::Checked() {
  try {
    AwaitCheck(Hold::kNot);
    return true;
  } catch (const SQLite::Exception& e) {
    // The switch to WAL may find the file busy; that is no damage.
    if (!damaged_) Classify(e);
    return !damaged_;
  }
}

Failure Store::Classify(const std::exception& error) {
  Failure failure = FailureOf(error);
  if (failure.kind == FailureKind::kDamaged) MarkDamaged();
  // Once damaged, a refused write is still for the damage.
  if (damaged_) failure.kind = FailureKind::kDamaged;
  last_failure_ = failure;
  NoteHeldGone();
  return failure;
}

// --- the run's data file ---

std::optional<OpenError> OpenDataFile(DataFileSlot& slot,
                                      const std::string& path,
                                      const OpenOptions& options) {
  slot.DataFilePath = path;
  slot.DataFile.reset();
  auto opened = Store::Open(path, options);
  if (auto* error = std::get_if<OpenError>(&opened)) return *error;
  slot.DataFile = std::move(std::get<std::unique_ptr<Store>>(opened));
  return std::nullopt;
}

void CloseDataFile(DataFileSlot& slot) { slot.DataFile.reset(); }

}  // namespace wadorimina::store
