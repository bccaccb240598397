#include "store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <thread>
#include <utility>

#include "reading/utf8.h"
#include "store/schema.h"
#include "store/word_index.h"
#include "store/word_text.h"

namespace wadorimina::store {
namespace {

// A second program holding the file is waited for this long before an
// operation reports failure.
constexpr int kBusyTimeoutMs = 3000;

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

bool Fits(const Text& value, int width) {
  return !value || reading::CharCount(*value) <= static_cast<std::size_t>(width);
}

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

const char* ListSql(ListTable table) {
  switch (table) {
    case ListTable::kStartScreens:
      return "SELECT 画面名 FROM Ｔ開始時画面 ORDER BY 表示順";
    case ListTable::kPartsOfSpeech:
      return "SELECT 品詞 FROM Ｔ品詞 ORDER BY 表示順";
    case ListTable::kSeasonWords:
      return "SELECT 季語 FROM Ｑ季語";
    case ListTable::kSeasonChoices:
      return "SELECT 季語 FROM Ｔ季語指定 ORDER BY 表示順";
    case ListTable::kHaikuMethods1:
      return "SELECT 俳句方法 FROM Ｔ俳句１段落方法 ORDER BY 表示順";
    case ListTable::kHaikuMethods2:
      return "SELECT 俳句方法 FROM Ｔ俳句２段落方法 ORDER BY 表示順";
    case ListTable::kHaikuMethods3:
      return "SELECT 俳句方法 FROM Ｔ俳句３段落方法 ORDER BY 表示順";
  }
  return "";
}

const char* ListInsertSql(ListTable table) {
  switch (table) {
    case ListTable::kStartScreens:
      return "INSERT INTO Ｔ開始時画面 (画面名, 表示順) VALUES (?1, ?2)";
    case ListTable::kPartsOfSpeech:
      return "INSERT INTO Ｔ品詞 (品詞, 表示順) VALUES (?1, ?2)";
    case ListTable::kSeasonWords:
    case ListTable::kSeasonChoices:
      return "INSERT INTO Ｔ季語指定 (季語, 表示順) VALUES (?1, ?2)";
    case ListTable::kHaikuMethods1:
      return "INSERT INTO Ｔ俳句１段落方法 (俳句方法, 表示順) VALUES (?1, ?2)";
    case ListTable::kHaikuMethods2:
      return "INSERT INTO Ｔ俳句２段落方法 (俳句方法, 表示順) VALUES (?1, ?2)";
    case ListTable::kHaikuMethods3:
      return "INSERT INTO Ｔ俳句３段落方法 (俳句方法, 表示順, 助詞入り) "
             "VALUES (?1, ?2, ?3)";
  }
  return "";
}

// The WHERE clause of a shiritori draw; parameters ?1 head, ?2 and ?3 the
// length bounds.
std::string ShiritoriWhere(const ShiritoriFilter& f) {
  std::string sql = " WHERE ";
  if (f.head) sql += "substr(読み, 1, 1) = ?1 AND ";
  sql += "文字数 BETWEEN ?2 AND ?3";
  if (f.noun_only) sql += " AND (instr(品詞, '名詞') <> 0 OR instr(品詞, '固有') <> 0)";
  return sql;
}

// ?1 sounds, ?2 the named season word.
std::string HaikuWhere(const HaikuFilter& f) {
  std::string sql = " WHERE 発音数 = ?1";
  if (f.season_choice == "(なし)") {
    sql += " AND 季語 IS NULL";
  } else if (f.season_choice != "(無視)") {
    sql += " AND 季語 = ?2";
  }
  if (f.after_particle) sql += " AND (品詞 <> '独立語' OR 品詞 IS NULL)";
  return sql;
}

constexpr const char* kIndexScanSql =
    "SELECT kid, 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉";

std::optional<std::string_view> TextAt(sqlite3_stmt* q, int column) {
  if (sqlite3_column_type(q, column) == SQLITE_NULL) return std::nullopt;
  const auto* text =
      reinterpret_cast<const char*>(sqlite3_column_text(q, column));
  return std::string_view(
      text, static_cast<std::size_t>(sqlite3_column_bytes(q, column)));
}

// One pass over the word table, through the C interface: at a million rows
// the wrapper's per-column objects cost more than SQLite's own stepping.
// nullptr when stop was raised meanwhile or the table could not be read.
std::unique_ptr<WordIndex> ScanWordIndex(sqlite3* db,
                                         const std::atomic<bool>& stop) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, kIndexScanSql, -1, &q, nullptr) != SQLITE_OK) {
    sqlite3_finalize(q);
    return nullptr;
  }
  auto index = std::make_unique<WordIndex>();
  std::int64_t rows = 0;
  int step;
  while ((step = sqlite3_step(q)) == SQLITE_ROW) {
    if ((++rows & 0xFFF) == 0 && stop.load(std::memory_order_relaxed)) {
      sqlite3_finalize(q);
      return nullptr;
    }
    index->Add(
        MakeIndexedWord(sqlite3_column_int64(q, 0), TextAt(q, 1).value_or(""),
                        sqlite3_column_int(q, 2), sqlite3_column_int(q, 3),
                        TextAt(q, 4), TextAt(q, 5)));
  }
  sqlite3_finalize(q);
  if (step != SQLITE_DONE) return nullptr;
  index->Compact();
  return index;
}

}  // namespace

// A build in progress: its own connection holds the snapshot that the
// index is made from; writes of this connection after it wait in ops.
struct Store::IndexBuild {
  struct Op {
    bool add;
    WordRow row;
  };
  std::unique_ptr<SQLite::Database> reader;
  std::int64_t data_version = -1;
  std::atomic<bool> stop{false};
  std::unique_ptr<WordIndex> result;
  std::thread thread;
  std::vector<Op> ops;
};

// A statement prepared once per connection and reused: the hot paths run the
// same few statements thousands of times. Reset on scope exit, so no cursor
// outlives the operation.
class CachedStatement {
 public:
  CachedStatement(Store& store, const std::string& sql)
      : statement_(store.Prepared(sql)) {}
  ~CachedStatement() {
    statement_.tryReset();
    try {
      statement_.clearBindings();
    } catch (const SQLite::Exception&) {
    }
  }
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  SQLite::Statement* operator->() { return &statement_; }
  SQLite::Statement& operator*() { return statement_; }

 private:
  SQLite::Statement& statement_;
};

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
    case OpenErrorKind::kOther:
      reason = "原因のわからないエラーです（番号 " + error.detail + "）。";
      break;
  }
  return "データファイルを開けません。\r" + error.path + "\r" + reason;
}

Failure FailureOf(const std::exception& error) {
  const int code = CodeOf(error);
  FailureKind kind = FailureKind::kOther;
  switch (code & 0xFF) {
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
    : path_(std::move(path)), db_(std::move(db)) {}

Store::~Store() { StopIndexBuild(); }

SQLite::Statement& Store::Prepared(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    it = statements_
             .emplace(sql, std::make_unique<SQLite::Statement>(*db_, sql))
             .first;
  }
  return *it->second;
}

void Store::Configure() {
  db_->setBusyTimeout(kBusyTimeoutMs);
  // WAL with synchronous NORMAL: a committed write survives the program
  // being killed, and the file is never left half-written, without a flush
  // per write.
  db_->exec("PRAGMA journal_mode = WAL");
  db_->exec("PRAGMA synchronous = NORMAL");
}

std::variant<std::unique_ptr<Store>, OpenError> Store::Open(
    const std::string& path) {
  if (auto problem = FileProblem(path)) return OpenError{*problem, path, ""};
  try {
    auto db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE,
                                                 kBusyTimeoutMs);
    if (sqlite3_db_readonly(db->getHandle(), "main") == 1) {
      return OpenError{OpenErrorKind::kReadOnly, path, ""};
    }
    // Before anything else reads it, so that a newer file is left as it is.
    if (db->execAndGet("PRAGMA user_version").getInt() > kSchemaVersion) {
      return OpenError{OpenErrorKind::kNewer, path, ""};
    }
    // Reads every page once: pages overwritten in the middle show here and
    // not halfway through a game.
    const std::string check =
        db->execAndGet("PRAGMA quick_check(1)").getString();
    if (check != "ok") return OpenError{OpenErrorKind::kDamaged, path, ""};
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
    store->Configure();
    store->StartIndexBuild();
    return store;
  } catch (const SQLite::Exception& e) {
    return ErrorFrom(path, e);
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
        path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
    db->exec(kSchemaSql);
    db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    std::unique_ptr<Store> store(new Store(path, std::move(db)));
    store->Configure();
    return store;
  } catch (const SQLite::Exception& e) {
    return ErrorFrom(path, e);
  }
}

bool Store::Transact(const std::function<void()>& body) {
  try {
    SQLite::Transaction transaction(*db_);
    body();
    transaction.commit();
    return true;
  } catch (const std::exception& e) {
    Classify(e);
  } catch (...) {
    // A body may throw its own kind to leave early.
    last_failure_ = Failure{};
  }
  // The index may hold rows that the rollback took away.
  ForgetIndex();
  return false;
}

Failure Store::Classify(const std::exception& error) {
  Failure failure = FailureOf(error);
  if (failure.kind == FailureKind::kDamaged && !damaged_) {
    damaged_ = true;
    // Writing into broken pages would spread the damage.
    sqlite3_exec(db_->getHandle(), "PRAGMA query_only = 1", nullptr, nullptr,
                 nullptr);
  }
  // Once damaged, a refused write is still for the damage.
  if (damaged_) failure.kind = FailureKind::kDamaged;
  last_failure_ = failure;
  return failure;
}

// --- Ｔ言葉 ---

std::optional<WordRow> Store::FindWord(std::string_view reading,
                                       std::string_view word) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 WHERE 読み = ?1 AND 言葉 = ?2");
  q->bind(1, std::string(reading));
  q->bind(2, std::string(word));
  if (!q->executeStep()) return std::nullopt;
  return ReadWordRow(*q);
}

std::optional<WordRow> Store::FindWordByKid(Kid kid) {
  CachedStatement q(
      *this, std::string("SELECT ") + kWordColumns + " FROM Ｔ言葉 WHERE kid = ?1");
  q->bind(1, static_cast<std::int64_t>(kid));
  if (!q->executeStep()) return std::nullopt;
  return ReadWordRow(*q);
}

WriteResult Store::PutWord(std::string_view word, std::string_view reading,
                           const Text& part_of_speech, const Text& season_word,
                           int chars, int sounds) {
  if (!Fits(std::string(word), kWordWidth) ||
      !Fits(std::string(reading), kReadingWidth) ||
      !Fits(part_of_speech, kPartOfSpeechWidth) ||
      !Fits(season_word, kSeasonWordWidth)) {
    return WriteResult::kTooLong;
  }
  if (CheckWordText(word, reading, part_of_speech, season_word)) {
    return WriteResult::kUnwritable;
  }
  try {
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
      kid = db_->getLastInsertRowid();
    }
    if (old) IndexRemove(*old);
    IndexAdd(kid, reading, chars, sounds, part_of_speech, season_word);
    return old ? WriteResult::kChanged : WriteResult::kAdded;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    ForgetIndex();
    return WriteResult::kFailed;
  }
}

bool Store::DeleteWord(std::string_view reading, std::string_view word) {
  try {
    const std::optional<WordRow> old = FindWord(reading, word);
    if (!old) return false;
    CachedStatement q(*this, "DELETE FROM Ｔ言葉 WHERE kid = ?1");
    q->bind(1, static_cast<std::int64_t>(old->kid));
    q->exec();
    IndexRemove(*old);
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    ForgetIndex();
    return false;
  }
}

bool Store::DeleteAllWords() {
  ForgetIndex();
  try {
    db_->exec("DELETE FROM Ｔ言葉");
    // An empty table has an empty index; a rollback forgets it again.
    index_ = std::make_unique<WordIndex>();
    index_data_version_ = DataVersion();
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    ForgetIndex();
    return false;
  }
}

std::int64_t Store::CountWords() {
  return db_->execAndGet("SELECT count(*) FROM Ｔ言葉").getInt64();
}

void Store::ForEachWord(const std::function<void(const WordRow&)>& visit) {
  // Not cached: the visitor may call back into the store.
  SQLite::Statement q(*db_, std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 ORDER BY 読み, 言葉");
  while (q.executeStep()) visit(ReadWordRow(q));
}

void Store::ForEachWordText(
    const std::function<void(const WordText&)>& visit) {
  sqlite3* db = db_->getHandle();
  sqlite3_stmt* q = nullptr;
  int step = sqlite3_prepare_v2(
      db, "SELECT 読み, 言葉, 品詞, 季語 FROM Ｔ言葉 ORDER BY 読み, 言葉", -1,
      &q, nullptr);
  // Finalised on every way out, the visitor's exceptions included.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(q,
                                                              sqlite3_finalize);
  if (step != SQLITE_OK) throw SQLite::Exception(db, step);
  while ((step = sqlite3_step(q)) == SQLITE_ROW) {
    visit({TextAt(q, 0).value_or(""), TextAt(q, 1).value_or(""), TextAt(q, 2),
           TextAt(q, 3)});
  }
  if (step != SQLITE_DONE) throw SQLite::Exception(db, step);
}

std::vector<WordRow> Store::WordsWithReading(std::string_view reading) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 WHERE 読み = ?1 ORDER BY 言葉");
  q->bind(1, std::string(reading));
  std::vector<WordRow> rows;
  while (q->executeStep()) rows.push_back(ReadWordRow(*q));
  return rows;
}

// --- the index behind the draws ---

void Store::ForgetIndex() {
  StopIndexBuild();
  index_.reset();
  index_data_version_ = -1;
}

void Store::IndexAdd(Kid kid, std::string_view reading, int chars, int sounds,
                     const Text& part_of_speech, const Text& season_word) {
  if (index_) {
    if (!index_->Add(MakeIndexedWord(kid, reading, chars, sounds,
                                     part_of_speech, season_word))) {
      ForgetIndex();
    }
  } else if (build_) {
    build_->ops.push_back(
        {true, WordRow{kid, "", std::string(reading), part_of_speech,
                       season_word, chars, sounds}});
  }
}

void Store::IndexRemove(const WordRow& row) {
  if (index_) {
    if (!index_->Remove(MakeIndexedWord(row.kid, row.reading, row.chars,
                                        row.sounds, row.part_of_speech,
                                        row.season_word))) {
      ForgetIndex();
    }
  } else if (build_) {
    build_->ops.push_back({false, row});
  }
}

void Store::StartIndexBuild() {
  auto build = std::make_unique<IndexBuild>();
  try {
    build->reader = std::make_unique<SQLite::Database>(
        path_, SQLite::OPEN_READONLY, kBusyTimeoutMs);
    // The snapshot is taken here, on this thread, so that every later
    // write of this connection is one the snapshot lacks.
    build->reader->exec("BEGIN");
    build->reader->execAndGet("SELECT count(*) FROM sqlite_master");
    build->data_version = DataVersion();
  } catch (const SQLite::Exception&) {
    return;  // the first draw builds it instead
  }
  IndexBuild* b = build.get();
  build->thread = std::thread([b] {
    try {
      b->result = ScanWordIndex(b->reader->getHandle(), b->stop);
    } catch (...) {
      b->result.reset();
    }
  });
  build_ = std::move(build);
}

std::optional<std::size_t> Store::QueuedIndexOps() const {
  if (!build_) return std::nullopt;
  return build_->ops.size();
}

void Store::TruncateIndexOps(std::size_t count) {
  if (build_ && build_->ops.size() > count) build_->ops.resize(count);
}

std::int64_t Store::DataVersion() {
  CachedStatement q(*this, "PRAGMA data_version");
  q->executeStep();
  return q->getColumn(0).getInt64();
}

void Store::StopIndexBuild() {
  if (!build_) return;
  build_->stop = true;
  build_->thread.join();
  build_.reset();
}

WordIndex& Store::Index() {
  if (build_) {
    build_->thread.join();
    std::unique_ptr<IndexBuild> build = std::move(build_);
    if (build->result) {
      index_ = std::move(build->result);
      index_data_version_ = build->data_version;
      for (const IndexBuild::Op& op : build->ops) {
        const WordRow& r = op.row;
        const IndexedWord w =
            MakeIndexedWord(r.kid, r.reading, r.chars, r.sounds,
                            r.part_of_speech, r.season_word);
        if (!(op.add ? index_->Add(w) : index_->Remove(w))) {
          index_.reset();
          break;
        }
      }
    }
  }
  // This connection's own writes keep the index up to date as they go.
  const std::int64_t version = DataVersion();
  if (index_ && version == index_data_version_) return *index_;
  const std::atomic<bool> never{false};
  index_ = ScanWordIndex(db_->getHandle(), never);
  if (!index_) {
    index_data_version_ = -1;
    sqlite3* db = db_->getHandle();
    throw SQLite::Exception(db, sqlite3_errcode(db));
  }
  index_data_version_ = version;
  return *index_;
}

std::size_t Store::IndexMemoryBytes() { return Index().MemoryBytes(); }

std::int64_t Store::CountShiritoriWords(const ShiritoriFilter& filter) {
  return Index().CountShiritori(filter);
}

std::optional<Kid> Store::ShiritoriWordAt(const ShiritoriFilter& filter,
                                          std::int64_t k) {
  return Index().ShiritoriAt(filter, k);
}

std::vector<std::int64_t> Store::CountShiritoriWordsEach(
    std::span<const ShiritoriFilter> filters) {
  const WordIndex& index = Index();
  std::vector<std::int64_t> counts;
  counts.reserve(filters.size());
  for (const ShiritoriFilter& f : filters) {
    counts.push_back(index.CountShiritori(f));
  }
  return counts;
}

std::vector<Kid> Store::ShiritoriWordsAt(const ShiritoriFilter& filter,
                                         std::span<const std::int64_t> ks) {
  const WordIndex& index = Index();
  std::vector<Kid> kids;
  kids.reserve(ks.size());
  for (std::int64_t k : ks) {
    if (const std::optional<Kid> kid = index.ShiritoriAt(filter, k)) {
      kids.push_back(*kid);
    }
  }
  return kids;
}

std::int64_t Store::CountHaikuWords(const HaikuFilter& filter) {
  return Index().CountHaiku(filter);
}

std::optional<Kid> Store::HaikuWordAt(const HaikuFilter& filter,
                                      std::int64_t k) {
  return Index().HaikuAt(filter, k);
}

std::vector<Kid> Store::ShiritoriWordsBySql(const ShiritoriFilter& filter) {
  CachedStatement q(*this, "SELECT kid FROM Ｔ言葉" + ShiritoriWhere(filter));
  if (filter.head) q->bind(1, *filter.head);
  q->bind(2, filter.min_chars);
  q->bind(3, filter.max_chars);
  std::vector<Kid> kids;
  while (q->executeStep()) kids.push_back(q->getColumn(0).getInt64());
  return kids;
}

std::vector<Kid> Store::HaikuWordsBySql(const HaikuFilter& filter) {
  CachedStatement q(*this, "SELECT kid FROM Ｔ言葉" + HaikuWhere(filter));
  q->bind(1, filter.sounds);
  if (filter.season_choice != "(なし)" && filter.season_choice != "(無視)") {
    q->bind(2, filter.season_choice);
  }
  std::vector<Kid> kids;
  while (q->executeStep()) kids.push_back(q->getColumn(0).getInt64());
  return kids;
}

// --- Ｔしりとり今回 ---

bool Store::ClearHistory() {
  try {
    db_->exec("DELETE FROM Ｔしりとり今回");
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    return false;
  }
}

std::optional<HistoryRow> Store::FindHistory(std::string_view reading,
                                             std::string_view word) {
  CachedStatement q(*this,
                      "SELECT 言葉, 読み, 回数, 名前 FROM Ｔしりとり今回 "
                      "WHERE 読み = ?1 AND 言葉 = ?2");
  q->bind(1, std::string(reading));
  q->bind(2, std::string(word));
  if (!q->executeStep()) return std::nullopt;
  return HistoryRow{q->getColumn(0).getString(), q->getColumn(1).getString(),
                    q->getColumn(2).getInt(),
                    ColumnText(q->getColumn(3)).value_or("")};
}

bool Store::AddHistory(std::string_view word, std::string_view reading,
                       int turn, std::string_view name) {
  try {
    CachedStatement q(*this,
                        "INSERT INTO Ｔしりとり今回 (言葉, 読み, 回数, 名前) "
                        "VALUES (?1, ?2, ?3, ?4)");
    q->bind(1, std::string(word));
    q->bind(2, std::string(reading));
    q->bind(3, turn);
    q->bind(4, std::string(name));
    q->exec();
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    return false;
  }
}

std::vector<HistoryRow> Store::History() {
  CachedStatement q(*this,
                      "SELECT 言葉, 読み, 回数, 名前 FROM Ｔしりとり今回 "
                      "ORDER BY 回数");
  std::vector<HistoryRow> rows;
  while (q->executeStep()) {
    rows.push_back({q->getColumn(0).getString(), q->getColumn(1).getString(),
                    q->getColumn(2).getInt(),
                    ColumnText(q->getColumn(3)).value_or("")});
  }
  return rows;
}

// --- Ｔ環境 and Ｔ環境オリジナル ---

std::optional<Text> Store::FindSetting(std::string_view key) {
  CachedStatement q(*this, "SELECT 内容 FROM Ｔ環境 WHERE キー = ?1");
  q->bind(1, std::string(key));
  if (!q->executeStep()) return std::nullopt;
  return ColumnText(q->getColumn(0));
}

std::optional<Text> Store::FindDefaultSetting(std::string_view key) {
  CachedStatement q(*this, "SELECT 内容 FROM Ｔ環境オリジナル WHERE キー = ?1");
  q->bind(1, std::string(key));
  if (!q->executeStep()) return std::nullopt;
  return ColumnText(q->getColumn(0));
}

bool Store::AddSetting(std::string_view key, const Text& value) {
  CachedStatement q(*this, "INSERT INTO Ｔ環境 (キー, 内容) VALUES (?1, ?2)");
  q->bind(1, std::string(key));
  BindText(*q, 2, value);
  return q->exec() == 1;
}

bool Store::UpdateSetting(std::string_view key, const Text& value) {
  CachedStatement q(*this, "UPDATE Ｔ環境 SET 内容 = ?2 WHERE キー = ?1");
  q->bind(1, std::string(key));
  BindText(*q, 2, value);
  return q->exec() == 1;
}

bool Store::DeleteSetting(std::string_view key) {
  CachedStatement q(*this, "DELETE FROM Ｔ環境 WHERE キー = ?1");
  q->bind(1, std::string(key));
  return q->exec() == 1;
}

bool Store::PutDefaultSetting(std::string_view key, const Text& value) {
  CachedStatement q(
      *this, "INSERT OR REPLACE INTO Ｔ環境オリジナル (キー, 内容) VALUES (?1, ?2)");
  q->bind(1, std::string(key));
  BindText(*q, 2, value);
  return q->exec() == 1;
}

// --- the lists ---

std::vector<Text> Store::ReadList(ListTable table) {
  CachedStatement q(*this, ListSql(table));
  std::vector<Text> rows;
  while (q->executeStep()) rows.push_back(ColumnText(q->getColumn(0)));
  return rows;
}

std::vector<Text> Store::HaikuMethods(int segment, bool particle_only) {
  std::string sql = "SELECT 俳句方法 FROM ";
  sql += segment == 1 ? "Ｔ俳句１段落方法" : segment == 2 ? "Ｔ俳句２段落方法"
                                                         : "Ｔ俳句３段落方法";
  sql += " WHERE 俳句方法 <> '適当'";
  if (segment == 3 && particle_only) sql += " AND 助詞入り";
  sql += " ORDER BY 表示順";
  CachedStatement q(*this, sql);
  std::vector<Text> rows;
  while (q->executeStep()) rows.push_back(ColumnText(q->getColumn(0)));
  return rows;
}

bool Store::AddListRow(ListTable table, const Text& value, int order,
                       bool particle) {
  CachedStatement q(*this, ListInsertSql(table));
  BindText(*q, 1, value);
  q->bind(2, order);
  if (table == ListTable::kHaikuMethods3) q->bind(3, particle ? 1 : 0);
  return q->exec() == 1;
}

// --- the run's data file ---

std::optional<OpenError> OpenDataFile(DataFileSlot& slot,
                                      const std::string& path) {
  slot.DataFilePath = path;
  slot.DataFile.reset();
  auto opened = Store::Open(path);
  if (auto* error = std::get_if<OpenError>(&opened)) return *error;
  slot.DataFile = std::move(std::get<std::unique_ptr<Store>>(opened));
  return std::nullopt;
}

void CloseDataFile(DataFileSlot& slot) { slot.DataFile.reset(); }

}  // namespace wadorimina::store
