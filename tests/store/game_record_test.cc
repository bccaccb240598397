// The record of finished games and the figures read from it.
#include "store/game_record.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <chrono>

#include "store/store.h"
#include "store/store_test_access.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using namespace std::chrono;

// Builds a row by position, so the values must stay in the order of GameRecord's fields. A game
// that taught nothing may leave out the last argument.
GameRecord Game(const char* when, bool won, int words,
                std::vector<TaughtWord> taught = {}) {
  return {when, won, words, std::move(taught)};
}

TEST(GameRecordStore, RowsComeBackOldestFirstWithTheirTaughtWords) {
  testing::TempDataFile f;
  Store& s = f.store();
  EXPECT_TRUE(s.GameRecords().empty());
  // The later game goes in first, so the order checked below can't come from the order of
  // insertion.
  ASSERT_TRUE(s.AddGameRecord(Game("2026-12-20 10:00:00", true, 7,
                                   {{"栗鼠", "りす"}, {"いか", "いか"}})));
  ASSERT_TRUE(s.AddGameRecord(Game("2026-12-19 09:00:00", false, 2)));
  const std::vector<GameRecord> rows = s.GameRecords();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].when, "2026-12-19 09:00:00");
  EXPECT_FALSE(rows[0].player_won);
  EXPECT_TRUE(rows[0].taught.empty());
  EXPECT_EQ(rows[1].words, 7);
  EXPECT_TRUE(rows[1].player_won);
  // Stops the test here if the count is wrong, since the lines below index into the list. The two
  // words must come back in the order they were given.
  ASSERT_EQ(rows[1].taught.size(), 2u);
  EXPECT_EQ(rows[1].taught[0].word, "栗鼠");
  EXPECT_EQ(rows[1].taught[0].reading, "りす");
  EXPECT_EQ(rows[1].taught[1].word, "いか");
}

// Both tables are dropped through the store's own connection, then the file is closed and
// reopened, so it is the opening that has to make them again.
TEST(GameRecordStore, AFileFromBeforeTheRecordOpensAndGetsIt) {
  testing::TempDataFile f;
  store::StoreTestAccess::Database(f.store()).exec(
      "DROP TABLE Ｔきろく; DROP TABLE Ｔきろく言葉;");
  f.Close();
  std::unique_ptr<Store> s = f.Reopen();
  ASSERT_TRUE(s);
  SQLite::Statement q(store::StoreTestAccess::Database(*s),
                      "SELECT count(*) FROM sqlite_master WHERE name IN "
                      "('Ｔきろく', 'Ｔきろく言葉')");
  ASSERT_TRUE(q.executeStep());
  // sqlite_master has one row for each table, so 2 means that both are back.
  EXPECT_EQ(q.getColumn(0).getInt(), 2);
  EXPECT_TRUE(s->AddGameRecord(Game("2026-12-20 10:00:00", true, 3)));
  EXPECT_EQ(s->GameRecords().size(), 1u);
}

// Unlike the test above, the store stays open after the drop: reading has to cope with the missing
// tables, and the first write has to make them.
TEST(GameRecordStore,
     AFileWithoutTheRecordReadsAsEmptyAndGetsItAtTheFirstGame) {
  testing::TempDataFile f;
  Store& s = f.store();
  store::StoreTestAccess::Database(s).exec(
      "DROP TABLE Ｔきろく; DROP TABLE Ｔきろく言葉;");
  EXPECT_TRUE(s.GameRecords().empty());
  EXPECT_TRUE(s.AddGameRecord(Game("2026-12-20 10:00:00", false, 1)));
  EXPECT_EQ(s.GameRecords().size(), 1u);
}

TEST(GameRecordStore, AGameThatCannotBeStoredLeavesNoHalfRow) {
  testing::TempDataFile f;
  Store& s = f.store();
  // A taught word the table refuses: the game's row goes with it.
  store::StoreTestAccess::Database(s).exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON Ｔきろく言葉 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // RAISE(ABORT) undoes only the statement that set it off. A game's row inserted before it would
  // stay unless the store rolled that back as well.
  EXPECT_FALSE(s.AddGameRecord(
      Game("2026-12-20 10:00:00", true, 4, {{"栗鼠", "りす"}})));
  EXPECT_TRUE(s.GameRecords().empty());
}

// Weeks begin on Monday, so Sunday 20 December belongs to the 14th, six days earlier. 2026-02-30
// has the right shape but is no real day, and must be refused too.
TEST(RecordDates, WhenTextsToDatesAndWeeks) {
  struct {
    const char* when;
    bool ok;
    year_month_day monday;
  } cases[] = {
      {"2026-12-20 23:59:59", true, 2026y / 12 / 14},  // a Sunday
      {"2026-12-21 00:00:00", true, 2026y / 12 / 21},  // a Monday
      {"2027-01-01 08:00:00", true, 2026y / 12 / 28},  // across the year
      {"2026-02-30 08:00:00", false, {}},
      {"20261220", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const auto date = RecordDate(c.when);
    ASSERT_EQ(date.has_value(), c.ok) << c.when;
    // Refused texts have no date to dereference; their monday is only a filler.
    if (date) {
      EXPECT_EQ(MondayOf(*date), c.monday) << c.when;
    }
  }
}

TEST(RecordSummary, WeeksTotalsLongestAndNewestWords) {
  const std::vector<GameRecord> rows = {
      Game("2026-10-01 10:00:00", true, 30, {{"昔", "むかし"}}),  // too old
      Game("2026-12-08 10:00:00", false, 4, {{"犬", "いぬ"}}),
      Game("2026-12-14 10:00:00", true, 12,
           {{"栗鼠", "りす"}, {"烏賊", "いか"}}),
      Game("2026-12-20 18:00:00", true, 5, {{"犬", "いぬ"}}),
      Game("bad", false, 2),
  };
  // 20 December lies in the week of Monday the 14th, so three weeks ending there begin on 30
  // November, 7 and 14 December.
  const RecordSummary s = Summarise(rows, 2026y / 12 / 20, 3, 3);
  // The totals take in every row, even the one older than the weeks and the one whose date can't
  // be read. Taught words add up to 1 + 1 + 2 + 1 = 5, repeats included.
  EXPECT_EQ(s.games, 5);
  EXPECT_EQ(s.won, 3);
  EXPECT_EQ(s.longest, 30);
  EXPECT_EQ(s.taught, 5);
  ASSERT_EQ(s.weeks.size(), 3u);
  EXPECT_EQ(s.weeks[0].monday, 2026y / 11 / 30);
  EXPECT_EQ(s.weeks[0].games, 0);
  EXPECT_EQ(s.weeks[1].monday, 2026y / 12 / 7);
  EXPECT_EQ(s.weeks[1].games, 1);
  EXPECT_EQ(s.weeks[1].won, 0);
  EXPECT_EQ(s.weeks[1].taught, 1);
  // The games of Monday the 14th and Sunday the 20th both fall here, so a week includes both its
  // ends.
  EXPECT_EQ(s.weeks[2].games, 2);
  EXPECT_EQ(s.weeks[2].won, 2);
  EXPECT_EQ(s.weeks[2].taught, 3);
  // Newest first; いぬ taught twice appears once, where it was taught last.
  ASSERT_EQ(s.newest.size(), 3u);
  // いぬ comes from the game of the 20th. The game of the 14th follows with its last taught word
  // first, and the limit of three leaves out むかし.
  EXPECT_EQ(s.newest[0].reading, "いぬ");
  EXPECT_EQ(s.newest[1].reading, "いか");
  EXPECT_EQ(s.newest[2].reading, "りす");
}

TEST(RecordSummary, AnEmptyRecordHasEmptyWeeks) {
  const RecordSummary s = Summarise({}, 2026y / 12 / 20);
  EXPECT_EQ(s.games, 0);
  EXPECT_EQ(s.longest, 0);
  EXPECT_TRUE(s.newest.empty());
  ASSERT_EQ(s.weeks.size(), static_cast<std::size_t>(kRecordWeeks));
  // The last week is the one that holds the given day, even with no games.
  EXPECT_EQ(s.weeks.back().monday, 2026y / 12 / 14);
  for (const RecordWeek& w : s.weeks) EXPECT_EQ(w.games + w.taught, 0);
}

}  // namespace
}  // namespace wadorimina::store
