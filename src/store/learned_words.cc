// The learned-words list, apart from store.cc: its own small query.
#include <SQLiteCpp/SQLiteCpp.h>

#include "store/store.h"

namespace wadorimina::store {

std::vector<WordRow> Store::LearnedWords() {
  // kid only grows (AUTOINCREMENT): the newest word has the largest.
  std::vector<Kid> kids;
  {
    SQLite::Statement q(*db_,
                        "SELECT kid FROM Ｔ言葉 WHERE 品詞 IS NULL "
                        "ORDER BY kid DESC");
    while (q.executeStep()) kids.push_back(q.getColumn(0).getInt64());
  }
  std::vector<WordRow> rows;
  rows.reserve(kids.size());
  for (Kid kid : kids) {
    if (auto row = FindWordByKid(kid)) rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace wadorimina::store
