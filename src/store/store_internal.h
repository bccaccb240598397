// What the store's files share and nobody else sees: the SQL helpers
// (statements.h) and the rooms on the store's connection that Store and
// WordBulkWrite both use.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <string>

#include "store/background.h"
#include "store/draw_index.h"
#include "store/statements.h"
#include "store/store.h"

namespace wadorimina::store {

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
