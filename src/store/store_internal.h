// What the store's files share and nobody else sees: the prepared-statement
// cache, the column helpers and the rooms that Store and WordBulkWrite both
// use.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/background.h"
#include "store/draw_index.h"
#include "store/store.h"

namespace wadorimina::store {

// A second program holding the file is waited for this long before an
// operation reports failure.
inline constexpr int kBusyTimeoutMs = 3000;

void BindText(SQLite::Statement& q, int index, const Text& value);
Text ColumnText(const SQLite::Column& c);
// A text column as it stands in the statement, until its next step.
std::optional<std::string_view> TextAt(const SQLite::Column& c);

// Statements prepared once per connection and reused: the hot paths run the
// same few statements thousands of times.
class StatementCache {
 public:
  explicit StatementCache(SQLite::Database& db) : db_(db) {}
  SQLite::Statement& Get(const std::string& sql);

 private:
  SQLite::Database& db_;
  std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>>
      statements_;
};

// One of the cache's statements for one operation. Reset on scope exit, so
// no cursor outlives the operation.
class CachedStatement {
 public:
  CachedStatement(StatementCache& cache, const std::string& sql)
      : statement_(cache.Get(sql)) {}
  CachedStatement(Store& store, const std::string& sql);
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

// The store's connection and what lives on it, in the order they are made;
// they go in the reverse order.
struct Store::Shared {
  explicit Shared(std::string path, std::unique_ptr<SQLite::Database> db)
      : db(std::move(db)),
        statements(*this->db),
        index(path, *this->db, statements) {}
  std::unique_ptr<SQLite::Database> db;
  StatementCache statements;
  DrawIndex index;
  // The checkpoint after a bulk write, on a connection of its own. Last, so
  // that it is waited for before anything else goes.
  Background checkpoint;
};

inline CachedStatement::CachedStatement(Store& store, const std::string& sql)
    : CachedStatement(store.shared().statements, sql) {}

}  // namespace wadorimina::store
