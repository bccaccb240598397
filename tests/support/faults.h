// Faults of the data file on small fixtures: another program holding a
// write transaction, a full disk, a page overwritten in the middle.
#pragma once

#include <memory>
#include <string>

namespace SQLite {
class Database;
}

namespace wadorimina::testing {

// A second connection that holds a write transaction, as another copy of the
// program importing would, until it is destroyed.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path);
  ~WriteLock();

 private:
  std::unique_ptr<SQLite::Database> db_;
};

// Every later write on this connection that needs a new page fails with
// SQLITE_FULL.
void FillTheDisk(SQLite::Database& db);

// Overwrites one page halfway through the file with random bytes.
void OverwriteMiddlePage(const std::string& path);

// Adds this many words of made-up readings, so that the file has pages to
// break.
void AddManyWords(const std::string& path, int count);

// The file's bytes; none for what is no regular file.
std::string FileBytes(const std::string& path);

// Every row of every table, read through a connection of its own: what the
// data file holds, whichever of its journal files holds it.
std::string TableDump(const std::string& path);

}  // namespace wadorimina::testing
