// The store's SQL helpers that need no Store: the prepared-statement cache,
// the column helpers and the busy wait. The draw index and the damage check
// build on these alone; store_internal.h adds what lives on the store's
// connection.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

}  // namespace wadorimina::store
