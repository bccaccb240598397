// Ｔ環境 and Ｔ環境オリジナル: the rows of the settings and their defaults.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "store/store.h"
#include "store/store_internal.h"

namespace wadorimina::store {

// --- Ｔ環境 and Ｔ環境オリジナル ---

std::optional<Text> Store::FindSetting(std::string_view key) {
  CachedStatement q(*this, "SELECT 内容 FROM Ｔ環境 WHERE キー = ?1");
  q->bind(1, std::string(key));
  // Two kinds of nothing: no row gives an empty result, while a row whose 内容 is NULL gives a
  // result that holds an empty Text.
  if (!q->executeStep()) return std::nullopt;
  return ColumnText(q->getColumn(0));
}

std::optional<Text> Store::FindDefaultSetting(std::string_view key) {
  CachedStatement q(*this, "SELECT 内容 FROM Ｔ環境オリジナル WHERE キー = ?1");
  q->bind(1, std::string(key));
  if (!q->executeStep()) return std::nullopt;
  return ColumnText(q->getColumn(0));
}

// Nothing here catches: an INSERT that SQLite refuses leaves as an exception, not as false.
bool Store::AddSetting(std::string_view key, const Text& value) {
  AwaitCheck();
  CachedStatement q(*this, "INSERT INTO Ｔ環境 (キー, 内容) VALUES (?1, ?2)");
  q->bind(1, std::string(key));
  BindText(*q, 2, value);
  return q->exec() == 1;
}

bool Store::UpdateSetting(std::string_view key, const Text& value) {
  AwaitCheck();
  CachedStatement q(*this, "UPDATE Ｔ環境 SET 内容 = ?2 WHERE キー = ?1");
  q->bind(1, std::string(key));
  BindText(*q, 2, value);
  // SQLite counts the rows matched, not the values altered: writing the value already there still
  // returns true, while a missing key returns false and adds nothing.
  return q->exec() == 1;
}

bool Store::DeleteSetting(std::string_view key) {
  AwaitCheck();
  CachedStatement q(*this, "DELETE FROM Ｔ環境 WHERE キー = ?1");
  q->bind(1, std::string(key));
  return q->exec() == 1;
}

bool Store::PutDefaultSetting(std::string_view key, const Text& value) {
  AwaitCheck();
  CachedStatement q(
      *this,
      "INSERT OR REPLACE INTO Ｔ環境オリジナル (キー, 内容) VALUES (?1, ?2)");
  q->bind(1, std::string(key));
  BindText(*q, 2, value);
  // SQLite leaves the row that REPLACE removes out of the count, so a new key and an overwritten
  // one both give 1.
  return q->exec() == 1;
}

}  // namespace wadorimina::store
