/*
 * Runs SQLite's quick_check on a read-only connection from a background thread. The constructor
 * opens the file and starts the work, which passes the gate shared by the whole process, looks at
 * stop_ and leaves its verdict in damaged_. Damaged joins that thread before it reads the plain
 * bool.
 */
#include "store/damage_check.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>

#include "store/statements.h"

namespace wadorimina::store {
namespace {

// A file too broken to check is damaged.
bool TooBroken(int code) {
  // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_INDEX, 779, comes down to
  // 11, SQLITE_CORRUPT.
  code &= 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

struct Gate {
  std::mutex mutex;
  std::condition_variable moved;
  bool closed = false;
};

Gate& TheGate() {
  static Gate gate;
  return gate;
}

void PassGate(const std::atomic<bool>& stop) {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  gate.moved.wait(lock, [&] { return !gate.closed || stop.load(); });
}

}  // namespace

void CloseDamageCheckGate() {
  std::lock_guard lock(TheGate().mutex);
  TheGate().closed = true;
}

void OpenDamageCheckGate() {
  {
    std::lock_guard lock(TheGate().mutex);
    TheGate().closed = false;
  }
  TheGate().moved.notify_all();
}

DamageCheck::DamageCheck(const std::string& path)
    : reader_(std::make_unique<SQLite::Database>(
          path, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX, kBusyTimeoutMs)) {
  work_ = Background(
      [this] {
        PassGate(stop_);
        if (stop_) return;
        try {
          SQLite::Statement q(*reader_, "PRAGMA quick_check(1)");
          const int step = q.tryExecuteStep();
          if (step == SQLITE_ROW) {
            const auto text = TextAt(q.getColumn(0));
            damaged_ = !text || *text != "ok";
          } else {
            damaged_ = TooBroken(sqlite3_errcode(reader_->getHandle()));
          }
        } catch (const SQLite::Exception& e) {
          damaged_ = TooBroken(e.getErrorCode());
        }
      },
      Turn::kBelowScreen);
}

DamageCheck::~DamageCheck() {
  {
    // Raised under the gate's mutex, so that it cannot fall between a waiter's test and its sleep;
    // the wake-up would be lost and Wait would hang at a closed gate.
    std::lock_guard lock(TheGate().mutex);
    stop_ = true;
  }
  TheGate().moved.notify_all();
  sqlite3_interrupt(reader_->getHandle());
  work_.Wait();
}

bool DamageCheck::Damaged() {
  work_.Wait();
  return damaged_;
}

}  // namespace wadorimina::store
