// Ｔしりとり今回: the words of the game in progress.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "store/store.h"
#include "store/store_internal.h"

namespace wadorimina::store {

// --- Ｔしりとり今回 ---

bool Store::ClearHistory() {
  try {
    // Inside the try because this throws when the file is known to be damaged; the caller then
    // gets false and the DELETE is not run.
    AwaitCheck();
    db().exec("DELETE FROM Ｔしりとり今回");
    return true;
  } catch (const std::exception& e) {
    Classify(e);
    return false;
  }
}

// Takes the reading first, while AddHistory takes the word first; both are string views, so the
// compiler will not notice a swap. There is no try here: an SQLite error reaches the caller as an
// exception, and nullopt means only that no row matched.
std::optional<HistoryRow> Store::FindHistory(std::string_view reading,
                                             std::string_view word) {
  CachedStatement q(*this,
                    "SELECT 言葉, 読み, 回数, 名前 FROM Ｔしりとり今回 "
                    "WHERE 読み = ?1 AND 言葉 = ?2");
  q->bind(1, std::string(reading));
  q->bind(2, std::string(word));
  if (!q->executeStep()) return std::nullopt;
  // A Null 名前 becomes an empty string, since HistoryRow has no way to hold Null.
  return HistoryRow{q->getColumn(0).getString(), q->getColumn(1).getString(),
                    q->getColumn(2).getInt(),
                    ColumnText(q->getColumn(3)).value_or("")};
}

// A plain INSERT with no conflict clause: a row the table refuses makes exec throw, which ends as
// false here.
bool Store::AddHistory(std::string_view word, std::string_view reading,
                       int turn, std::string_view name) {
  try {
    AwaitCheck();
    CachedStatement q(*this,
                      "INSERT INTO Ｔしりとり今回 (言葉, 読み, 回数, 名前) "
                      "VALUES (?1, ?2, ?3, ?4)");
    q->bind(1, std::string(word));
    q->bind(2, std::string(reading));
    q->bind(3, turn);
    q->bind(4, std::string(name));
    q->exec();
    return true;
  } catch (const std::exception& e) {
    Classify(e);
    return false;
  }
}

// Empty when no word has been played. Rows sharing a 回数 come in no fixed order, and errors are
// thrown as in FindHistory.
std::vector<HistoryRow> Store::History() {
  CachedStatement q(*this,
                    "SELECT 言葉, 読み, 回数, 名前 FROM Ｔしりとり今回 "
                    "ORDER BY 回数");
  std::vector<HistoryRow> rows;
  while (q->executeStep()) {
    rows.push_back({q->getColumn(0).getString(), q->getColumn(1).getString(),
                    q->getColumn(2).getInt(),
                    ColumnText(q->getColumn(3)).value_or("")});
  }
  return rows;
}

}  // namespace wadorimina::store
