// The season words' SQLite index: a haiku's draw of a named season word
// through it while a large file's draw index is still being built, and the
// files made before it.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/store.h"
#include "store/store_test_access.h"
#include "store/word_bulk.h"
#include "store/word_records.h"
#include "support/draw_check.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

bool HasSeasonIndex(const std::string& path) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  SQLite::Statement q(db,
                      "SELECT 1 FROM sqlite_master "
                      "WHERE type = 'index' AND name = 'SeasonWord'");
  return q.executeStep();
}

// As a file made before the index was.
void DropSeasonIndex(const std::string& path) {
  SQLite::Database db(path, SQLite::OPEN_READWRITE);
  db.exec("DROP INDEX SeasonWord");
}

// Season words of one and several sound counts, with and without a part of
// speech, 独立語 among them, and one with an apostrophe.
void Fill(Store& s) {
  const struct {
    const char* word;
    const char* reading;
    Text part_of_speech;
    Text season_word;
  } kWords[] = {
      {"犬", "いぬ", "名詞", std::nullopt}, {"猫", "ねこ", "名詞", "春"},
      {"こま", "こま", "名詞", "春"},       {"ああ", "ああ", "独立語", "春"},
      {"蝶", "ちょう", std::nullopt, "春"}, {"桜", "さくら", "名詞", "春"},
      {"つくし", "つくし", "独立語", "春"}, {"雪", "ゆき", "名詞", "冬"},
      {"quote", "'あ", "名詞", "it's"},     {"き", "き", std::nullopt, "it's"},
  };
  for (const auto& w : kWords) {
    ASSERT_EQ(SaveWord(s, w.word, w.reading, w.part_of_speech, w.season_word),
              WriteResult::kAdded)
        << w.reading;
  }
}
TEST(SeasonIndex, DrawsOfANamedSeasonWordAgreeWithSql) {
  TempDataFile f;
  Fill(f.store());
  Store& s = f.store();
  testing::ExpectSeasonDrawsAgreeWithSql(s, "fresh");

  SaveWord(s, "猫", "ねこ", std::string("独立語"), std::string("it's"));
  SaveWord(s, "犬", "いぬ", std::nullopt, std::string("春"));
  s.DeleteWord("こま", "こま");
  testing::ExpectSeasonDrawsAgreeWithSql(s, "after own writes");

  // This connection's writes count before they are committed.
  EXPECT_FALSE(s.Transact([&] {
    SaveWord(s, "稲", "いね", std::string("名詞"), std::string("春"));
    SaveWord(s, "桜", "さくら", std::string("名詞"), std::nullopt);
    testing::ExpectSeasonDrawsAgreeWithSql(s, "inside a transaction");
    throw std::runtime_error("abandon");
  }));
  testing::ExpectSeasonDrawsAgreeWithSql(s, "after its rollback");

  SQLite::Database other(f.path(), SQLite::OPEN_READWRITE);
  other.exec("UPDATE Ｔ言葉 SET 季語 = '春' WHERE 読み = 'ゆき'");
  other.exec("DELETE FROM Ｔ言葉 WHERE 読み = 'ちょう'");
  testing::ExpectSeasonDrawsAgreeWithSql(s, "after another program's writes");
}

// While a large file's draw index is built, a draw of a named season word
// makes the one pick the composer's rule makes: of the number of words
// that carry it. Without the SeasonWord index it would try kid after kid.
TEST(SeasonIndex, WhileTheDrawIndexIsBuiltASeasonDrawIsOnePickOfItsCount) {
  TempDataFile f;
  Fill(f.store());
  f.Close();
  testing::AddManyWords(f.path(), 20000);
  const OpenOptions in_parts{.kids_per_build_part = 100};
  for (const HaikuFilter& filter :
       {HaikuFilter{2, "春", false}, HaikuFilter{2, "春", true},
        HaikuFilter{3, "春", true}, HaikuFilter{1, "it's", false},
        HaikuFilter{4, "春", false}}) {
    SCOPED_TRACE(std::to_string(filter.sounds) + " " + filter.season_choice +
                 " " + std::to_string(filter.after_particle));
    auto s = f.Reopen(in_parts);
    const std::vector<Kid> want = StoreTestAccess::HaikuWordsBySql(*s, filter);
    std::vector<std::int64_t> asked;
    const std::optional<Kid> kid =
        s->DrawHaikuWord(filter, [&](std::int64_t n) {
          asked.push_back(n);
          return n - 1;
        });
    if (want.empty()) {
      EXPECT_FALSE(kid);
      EXPECT_TRUE(asked.empty());
      continue;
    }
    ASSERT_TRUE(kid);
    EXPECT_NE(std::find(want.begin(), want.end(), *kid), want.end());
    EXPECT_EQ(asked, std::vector<std::int64_t>{
                         static_cast<std::int64_t>(want.size())});
  }
}

// A file made before the index gets it where opening may write (a small
// file, checked before it opens); a large one, not yet known to be sound,
// keeps every byte and draws as before.
TEST(SeasonIndex, AFileMadeBeforeItGetsItOnlyWhereOpeningMayWrite) {
  const struct {
    const char* name;
    OpenOptions options;
    bool added;
  } kCases[] = {
      {"checked at opening", {}, true},
      {"checked beside the first draws", {.background_check_pages = 1}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDataFile f;
    Fill(f.store());
    f.Close();
    DropSeasonIndex(f.path());
    const std::string before = testing::FileBytes(f.path());
    {
      auto s = f.Reopen(c.options);
      testing::ExpectIndexAgreesWithSql(*s, c.name);
      const HaikuFilter spring{2, "春", false};
      const std::vector<Kid> want =
          StoreTestAccess::HaikuWordsBySql(*s, spring);
      const std::optional<Kid> kid =
          s->DrawHaikuWord(spring, [](std::int64_t) { return 0; });
      ASSERT_TRUE(kid);
      EXPECT_NE(std::find(want.begin(), want.end(), *kid), want.end());
      if (c.added) testing::ExpectSeasonDrawsAgreeWithSql(*s, c.name);
    }
    EXPECT_EQ(HasSeasonIndex(f.path()), c.added);
    if (!c.added) {
      EXPECT_EQ(testing::FileBytes(f.path()), before);
    }
  }
}

// Emptying the table of a large file made before the index gives it the
// index, which costs nothing then; a rollback takes both back.
TEST(SeasonIndex, ALargeFileGetsItWhenItsWordsAreDeleted) {
  TempDataFile f;
  Fill(f.store());
  f.Close();
  DropSeasonIndex(f.path());
  auto s = f.Reopen({.background_check_pages = 1});
  EXPECT_FALSE(s->Transact([&] {
    ASSERT_TRUE(s->DeleteAllWords());
    throw std::runtime_error("abandon");
  }));
  ASSERT_TRUE(s->Checked());
  EXPECT_FALSE(HasSeasonIndex(f.path()));
  ASSERT_TRUE(s->DeleteAllWords());
  ASSERT_TRUE(s->Checked());  // what it held is in the file now
  EXPECT_TRUE(HasSeasonIndex(f.path()));
  Fill(*s);
  testing::ExpectSeasonDrawsAgreeWithSql(*s, "refilled");
}

// A clear-read of many rows makes the index afresh before it commits
// instead of keeping it up row by row: the draws agree after it, a large
// file made before the index gets it, and a write that is rolled back
// leaves the index as it was. An add-read keeps up the index it finds.
TEST(SeasonIndex, AClearReadOfManyRowsMakesItAfresh) {
  TempDataFile f;
  Fill(f.store());
  f.Close();
  DropSeasonIndex(f.path());
  auto s = f.Reopen({.background_check_pages = 1});
  const std::vector<std::string> readings = {"はる", "なつ", "あき", "ふゆ",
                                             "さくら"};
  auto write = [&](bool commit) {
    // The rows' views last until the commit.
    std::vector<std::string> words;
    for (const std::string& r : readings)
      words.push_back(r + (commit ? "" : "x"));
    WordBulkWrite bulk(*s, true, IndexUpkeep::kRebuild);
    ASSERT_FALSE(bulk.failed());
    for (std::size_t i = 0; i < readings.size(); ++i) {
      const std::string& r = readings[i];
      WordBulkWrite::Row row;
      row.word = words[i];
      row.reading = r;
      row.season_word = std::string_view("春");
      row.chars = static_cast<int>(reading::CharCount(r));
      row.sounds = reading::CountSounds(r);
      ASSERT_EQ(bulk.Put(row), WriteResult::kAdded);
    }
    if (commit) ASSERT_TRUE(bulk.Commit());
  };
  write(true);
  EXPECT_TRUE(HasSeasonIndex(f.path()));
  testing::ExpectSeasonDrawsAgreeWithSql(*s, "after a write of many rows");
  write(false);
  EXPECT_TRUE(HasSeasonIndex(f.path()));
  testing::ExpectSeasonDrawsAgreeWithSql(*s, "after one rolled back");

  {
    WordBulkWrite bulk(*s, false, IndexUpkeep::kRebuild);
    ASSERT_FALSE(bulk.failed());
    WordBulkWrite::Row row;
    row.word = "つばめ";
    row.reading = "つばめ";
    row.season_word = std::string_view("春");
    row.chars = row.sounds = 3;
    ASSERT_EQ(bulk.Put(row), WriteResult::kAdded);
    ASSERT_TRUE(bulk.Commit());
  }
  testing::ExpectSeasonDrawsAgreeWithSql(*s, "after an add-read");
}

// Another program writing at the moment of opening is not waited for: the
// file opens without the index, draws as before, and gets it next time.
TEST(SeasonIndex, AFileHeldByAnotherProgramGetsItAtALaterOpening) {
  TempDataFile f;
  Fill(f.store());
  f.Close();
  DropSeasonIndex(f.path());
  {
    testing::WriteLock lock(f.path());
    auto s = f.Reopen();
    EXPECT_FALSE(HasSeasonIndex(f.path()));
    testing::ExpectIndexAgreesWithSql(*s, "held");
  }
  auto s = f.Reopen();
  EXPECT_TRUE(HasSeasonIndex(f.path()));
  testing::ExpectSeasonDrawsAgreeWithSql(*s, "opened again");
}

}  // namespace
}  // namespace wadorimina::store
