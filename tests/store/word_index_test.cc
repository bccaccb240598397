// The in-memory draw index must always give the same rows as SQLite.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <set>

#include "store/store.h"
#include "store/word_records.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

std::vector<Kid> Sorted(std::vector<Kid> kids) {
  std::sort(kids.begin(), kids.end());
  return kids;
}

std::vector<Kid> ByIndex(Store& s, const ShiritoriFilter& f) {
  std::vector<Kid> kids;
  const auto n = s.CountShiritoriWords(f);
  for (std::int64_t k = 0; k < n; ++k) kids.push_back(*s.ShiritoriWordAt(f, k));
  EXPECT_FALSE(s.ShiritoriWordAt(f, n));
  return Sorted(kids);
}

std::vector<Kid> ByIndex(Store& s, const HaikuFilter& f) {
  std::vector<Kid> kids;
  const auto n = s.CountHaikuWords(f);
  for (std::int64_t k = 0; k < n; ++k) kids.push_back(*s.HaikuWordAt(f, k));
  EXPECT_FALSE(s.HaikuWordAt(f, n));
  return Sorted(kids);
}

void ExpectAgrees(Store& s, const char* when) {
  for (const char* head : {"", "い", "ね", "こ", "'", "ん"}) {
    for (auto [lo, hi] : {std::pair{0, 30000}, {2, 2}, {3, 3}, {2, 4}}) {
      for (bool nouns : {false, true}) {
        ShiritoriFilter f;
        if (*head) f.head = head;
        f.min_chars = lo;
        f.max_chars = hi;
        f.noun_only = nouns;
        EXPECT_EQ(ByIndex(s, f), Sorted(s.ShiritoriWordsBySql(f)))
            << when << " head=" << head << " " << lo << ".." << hi
            << " nouns=" << nouns;
      }
    }
  }
  for (int sounds : {1, 2, 3, 4}) {
    for (const char* season : {"(無視)", "(なし)", "春", "it's", ""}) {
      for (bool particle : {false, true}) {
        HaikuFilter f{sounds, season, particle};
        EXPECT_EQ(ByIndex(s, f), Sorted(s.HaikuWordsBySql(f)))
            << when << " sounds=" << sounds << " season=" << season
            << " particle=" << particle;
      }
    }
  }
}

void Fill(TempDataFile& f) {
  f.AddWord("犬", "いぬ", std::string("名詞"));
  f.AddWord("戌", "いぬ", std::string("固有名詞"));
  f.AddWord("いす", "いす");
  f.AddWord("猫", "ねこ", std::string("名詞"), std::string("春"));
  f.AddWord("ねこじゃらし", "ねこじゃらし", std::string("名詞"), std::string("it's"));
  f.AddWord("こんにちは", "こんにちは", std::string("独立語"));
  f.AddWord("こま", "こま", std::string("名詞"), std::string("春"));
  f.AddWord("quote", "'あ", std::string("名詞"));
  f.AddWord("ああ", "ああ", std::string("独立語"), std::string("春"));
  // The store no longer takes an empty reading, but an older file may hold
  // one.
  f.AddRawWord("空", "", std::string("名詞"));
}

TEST(WordIndex, AgreesWithSqlThroughOwnWrites) {
  TempDataFile f;
  Fill(f);
  Store& s = f.store();
  ExpectAgrees(s, "fresh");
  SaveWord(s, "猫", "ねこ", std::string("動物"), std::nullopt);  // 品詞, 季語 change
  SaveWord(s, "犬", "いぬ", std::nullopt, std::string("春"));
  f.AddWord("ねっこ", "ねっこ", std::string("名詞"));
  s.DeleteWord("いす", "いす");
  ExpectAgrees(s, "after own writes");
  s.DeleteAllWords();
  ExpectAgrees(s, "after delete all");
  Fill(f);
  ExpectAgrees(s, "refilled");
}

TEST(WordIndex, FollowsAnotherProgramsChanges) {
  TempDataFile f;
  Fill(f);
  Store& s = f.store();
  ExpectAgrees(s, "fresh");  // builds the index
  SQLite::Database other(f.path(), SQLite::OPEN_READWRITE);
  other.exec(
      "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 季語, 文字数, 発音数) VALUES "
      "('稲', 'いね', '名詞', NULL, 2, 2)");
  other.exec("DELETE FROM Ｔ言葉 WHERE 読み = 'こま'");
  other.exec("UPDATE Ｔ言葉 SET 季語 = '春' WHERE 読み = 'いす'");
  ExpectAgrees(s, "after another program's writes");
}

TEST(WordIndex, RolledBackWritesLeaveNoTrace) {
  TempDataFile f;
  Fill(f);
  Store& s = f.store();
  ExpectAgrees(s, "fresh");
  EXPECT_FALSE(s.Transact([&] {
    SaveWord(s, "稲", "いね", std::string("名詞"), std::nullopt);
    s.DeleteWord("いぬ", "犬");
    throw std::runtime_error("abandon");
  }));
  EXPECT_FALSE(s.FindWord("いね", "稲"));
  ExpectAgrees(s, "after rollback");
}

}  // namespace
}  // namespace wadorimina::store
