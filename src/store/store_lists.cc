// The lists offered on the screens, in 表示順 order.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "store/store.h"
#include "store/store_internal.h"

namespace wadorimina::store {

namespace {

// Each text selects the list's value as its only column, because ReadList reads column 0 whatever
// the table.
const char* ListSql(ListTable table) {
  switch (table) {
    case ListTable::kStartScreens:
      return "SELECT 画面名 FROM Ｔ開始時画面 ORDER BY 表示順";
    case ListTable::kPartsOfSpeech:
      return "SELECT 品詞 FROM Ｔ品詞 ORDER BY 表示順";
    case ListTable::kSeasonWords:
      // The one list read without an ORDER BY: its order is whatever Ｑ季語 gives.
      return "SELECT 季語 FROM Ｑ季語";
    case ListTable::kSeasonChoices:
      return "SELECT 季語 FROM Ｔ季語指定 ORDER BY 表示順";
    case ListTable::kHaikuMethods1:
      return "SELECT 俳句方法 FROM Ｔ俳句１段落方法 ORDER BY 表示順";
    case ListTable::kHaikuMethods2:
      return "SELECT 俳句方法 FROM Ｔ俳句２段落方法 ORDER BY 表示順";
    case ListTable::kHaikuMethods3:
      return "SELECT 俳句方法 FROM Ｔ俳句３段落方法 ORDER BY 表示順";
  }
  // Reached only by a value outside the enum. With no default case above, a compiler that checks
  // switches can point out a newly added enumerator.
  return "";
}

const char* ListInsertSql(ListTable table) {
  switch (table) {
    case ListTable::kStartScreens:
      return "INSERT INTO Ｔ開始時画面 (画面名, 表示順) VALUES (?1, ?2)";
    case ListTable::kPartsOfSpeech:
      return "INSERT INTO Ｔ品詞 (品詞, 表示順) VALUES (?1, ?2)";
    // Both season lists insert into Ｔ季語指定, though ReadList reads kSeasonWords from Ｑ季語.
    case ListTable::kSeasonWords:
    case ListTable::kSeasonChoices:
      return "INSERT INTO Ｔ季語指定 (季語, 表示順) VALUES (?1, ?2)";
    case ListTable::kHaikuMethods1:
      return "INSERT INTO Ｔ俳句１段落方法 (俳句方法, 表示順) VALUES (?1, ?2)";
    case ListTable::kHaikuMethods2:
      return "INSERT INTO Ｔ俳句２段落方法 (俳句方法, 表示順) VALUES (?1, ?2)";
    case ListTable::kHaikuMethods3:
      return "INSERT INTO Ｔ俳句３段落方法 (俳句方法, 表示順, 助詞入り) "
             "VALUES (?1, ?2, ?3)";
  }
  return "";
}

}  // namespace

// --- the lists ---

std::vector<Text> Store::ReadList(ListTable table) {
  // A Null entry stays in the result as nullopt instead of being skipped.
  CachedStatement q(*this, ListSql(table));
  std::vector<Text> rows;
  while (q->executeStep()) rows.push_back(ColumnText(q->getColumn(0)));
  return rows;
}

// Any segment other than 1 or 2 reads the third table. The text is joined from fixed pieces only,
// so the statement cache sees at most four different ones.
std::vector<Text> Store::HaikuMethods(int segment, bool particle_only) {
  std::string sql = "SELECT 俳句方法 FROM ";
  sql += segment == 1   ? "Ｔ俳句１段落方法"
         : segment == 2 ? "Ｔ俳句２段落方法"
                        : "Ｔ俳句３段落方法";
  // In SQL a comparison with Null is not true, so this drops Null rows as well as 適当, unlike
  // ReadList.
  sql += " WHERE 俳句方法 <> '適当'";
  // AddListRow stores 助詞入り as 1 or 0, so the bare column serves as the condition. For segments 1
  // and 2 particle_only has no effect.
  if (segment == 3 && particle_only) sql += " AND 助詞入り";
  sql += " ORDER BY 表示順";
  CachedStatement q(*this, sql);
  std::vector<Text> rows;
  while (q->executeStep()) rows.push_back(ColumnText(q->getColumn(0)));
  return rows;
}

// Has no try, unlike AddHistory: a damaged file or a refused row reaches the caller as an
// exception, not as false.
bool Store::AddListRow(ListTable table, const Text& value, int order,
                       bool particle) {
  AwaitCheck();
  CachedStatement q(*this, ListInsertSql(table));
  BindText(*q, 1, value);
  q->bind(2, order);
  // Only the kHaikuMethods3 text has a ?3; binding a parameter that a statement lacks makes
  // SQLiteCpp throw.
  if (table == ListTable::kHaikuMethods3) q->bind(3, particle ? 1 : 0);
  return q->exec() == 1;
}

}  // namespace wadorimina::store
