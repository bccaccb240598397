// What the store's files share and nobody else sees: the prepared-statement
// cache, the column helpers and the index build under way.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "store/store.h"
#include "store/word_index.h"

namespace wadorimina::store {

// A second program holding the file is waited for this long before an
// operation reports failure.
inline constexpr int kBusyTimeoutMs = 3000;

void BindText(SQLite::Statement& q, int index, const Text& value);
Text ColumnText(const SQLite::Column& c);
// A text column as it stands in the statement, until its next step.
std::optional<std::string_view> TextAt(sqlite3_stmt* q, int column);

// A build in progress: its connections hold one snapshot that the index is
// made from, a range of kids each; writes of this connection after it wait
// in ops.
struct Store::IndexBuild {
  struct Op {
    bool add;
    WordRow row;
  };
  struct Part {
    std::unique_ptr<SQLite::Database> reader;
    std::optional<std::pair<Kid, Kid>> kids;  // all when unset
    std::unique_ptr<WordIndex> result;
  };
  std::vector<Part> parts;
  std::int64_t data_version = -1;
  std::atomic<bool> stop{false};
  std::unique_ptr<WordIndex> result;
  std::atomic<bool> done{false};
  std::thread thread;
  std::vector<Op> ops;
};

// The damage check of a large file on a connection of its own.
struct Store::DamageCheck {
  std::unique_ptr<SQLite::Database> reader;
  std::thread thread;
  bool damaged = false;  // written by the thread before it ends
  std::atomic<bool> done{false};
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

}  // namespace wadorimina::store
