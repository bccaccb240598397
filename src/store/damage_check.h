// The damage check of a large file: PRAGMA quick_check on a connection and
// a thread of its own, so that opening does not wait for it. The store's
// writes wait for it instead.
#pragma once

#include <atomic>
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
  std::atomic<bool> stop_{false};
  Background work_;
};

// Tests hold every check back before it reads a page while a gate is
// closed (StoreTestAccess::DamageCheckGate); a check that is stopped goes
// through.
void CloseDamageCheckGate();
void OpenDamageCheckGate();

}  // namespace wadorimina::store
