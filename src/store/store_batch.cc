// Ｔ言葉 rows read many at a time, for a choice that weighs many words: on a
// large file each row costs a page read, and a statement of its own would
// add half as much again.
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/store.h"
#include "store/store_internal.h"

namespace wadorimina::store {

namespace {

// SQLite allows far more parameters; this keeps the statements short.
constexpr std::size_t kKidsPerStatement = 64;

// One statement text per batch size, each prepared once.
const std::string& BatchSql(std::size_t kids) {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t(kKidsPerStatement + 1);
    std::string sql =
        "SELECT kid, 言葉, 読み, 品詞, 季語, 文字数, 発音数 FROM Ｔ言葉 "
        "WHERE kid IN (?1";
    for (std::size_t n = 1; n <= kKidsPerStatement; ++n) {
      if (n > 1) sql += ", ?" + std::to_string(n);
      t[n] = sql + ")";
    }
    return t;
  }();
  return texts[kids];
}

}  // namespace

std::vector<WordRow> Store::FindWordsByKid(std::span<const Kid> kids) {
  std::vector<WordRow> found;
  found.reserve(kids.size());
  for (std::size_t from = 0; from < kids.size(); from += kKidsPerStatement) {
    const std::size_t n = std::min(kids.size() - from, kKidsPerStatement);
    CachedStatement q(*this, BatchSql(n));
    for (std::size_t i = 0; i < n; ++i) {
      q->bind(static_cast<int>(i + 1),
              static_cast<std::int64_t>(kids[from + i]));
    }
    while (q->executeStep()) {
      WordRow row;
      row.kid = q->getColumn(0).getInt64();
      row.word = q->getColumn(1).getString();
      row.reading = q->getColumn(2).getString();
      row.part_of_speech = ColumnText(q->getColumn(3));
      row.season_word = ColumnText(q->getColumn(4));
      row.chars = q->getColumn(5).getInt();
      row.sounds = q->getColumn(6).getInt();
      found.push_back(std::move(row));
    }
  }
  // SQLite gives them in kid order.
  std::sort(found.begin(), found.end(),
            [](const WordRow& a, const WordRow& b) { return a.kid < b.kid; });
  std::vector<WordRow> ordered;
  ordered.reserve(kids.size());
  for (Kid kid : kids) {
    const auto it =
        std::lower_bound(found.begin(), found.end(), kid,
                         [](const WordRow& r, Kid k) { return r.kid < k; });
    if (it != found.end() && it->kid == kid) ordered.push_back(*it);
  }
  return ordered;
}

}  // namespace wadorimina::store
