// The damage check of a large file: PRAGMA quick_check on a connection and
// a thread of its own, so that opening does not wait for it. The store's
// writes wait for it instead.
#pragma once

#include <memory>
#include <string>

#include "store/background.h"

namespace SQLite {
class Database;
}

namespace wadorimina::store {

class DamageCheck {
 public:
  // Throws SQLite::Exception when the file cannot be opened for it.
  explicit DamageCheck(const std::string& path);
  ~DamageCheck();  // interrupts a check under way
  DamageCheck(const DamageCheck&) = delete;
  DamageCheck& operator=(const DamageCheck&) = delete;

  bool done() const { return work_.done(); }
  // Waits for the check; true when it found the file damaged. A check that
  // could not end (stopped, the disk) finds nothing: the fault shows again
  // where the file is read.
  bool Damaged();

 private:
  std::unique_ptr<SQLite::Database> reader_;
  bool damaged_ = false;  // written by the check before it ends
  Background work_;
};

}  // namespace wadorimina::store
