#include "store/damage_check.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "store/store_internal.h"

namespace wadorimina::store {
namespace {

// A file too broken to check is damaged.
bool TooBroken(int code) {
  code &= 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace

DamageCheck::DamageCheck(const std::string& path)
    : reader_(std::make_unique<SQLite::Database>(
          path, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX, kBusyTimeoutMs)) {
  work_ = Background(
      [this] {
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
  sqlite3_interrupt(reader_->getHandle());
  work_.Wait();
}

bool DamageCheck::Damaged() {
  work_.Wait();
  return damaged_;
}

}  // namespace wadorimina::store
