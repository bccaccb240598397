// The season of a date at every cusp, and the choice 今の季節.
#include "haiku/season.h"

#include <gtest/gtest.h>

namespace wadorimina::haiku {
namespace {

using namespace std::chrono_literals;

// 新年 covers 1 to 7 January and cuts winter in two: 8 January to 3 February, and 8 November to the
// end of the year.
TEST(SeasonOfTest, EveryCuspAndTheDayBefore) {
  const struct {
    std::chrono::year_month_day date;
    const char* season;
  } cases[] = {
      {2026y / 1 / 1, "新年"}, {2026y / 1 / 7, "新年"}, {2026y / 1 / 8, "冬"},
      {2026y / 2 / 3, "冬"},   {2026y / 2 / 4, "春"},   {2026y / 5 / 5, "春"},
      {2026y / 5 / 6, "夏"},   {2026y / 8 / 7, "夏"},   {2026y / 8 / 8, "秋"},
      {2026y / 11 / 7, "秋"},  {2026y / 11 / 8, "冬"},  {2026y / 12 / 31, "冬"},
      {2028y / 2 / 29, "春"},  // a leap day
      {2026y / 7 / 15, "夏"},
  };
  for (const auto& c : cases) {
    // Labels a failure with month and day in one number; 6 May gives 506.
    SCOPED_TRACE(static_cast<unsigned>(c.date.month()) * 100 +
                 static_cast<unsigned>(c.date.day()));
    EXPECT_EQ(SeasonOf(c.date), c.season);
  }
}

TEST(SeasonOfTest, OnlyTodaysSeasonIsResolved) {
  const auto day = 2026y / 5 / 6;
  EXPECT_EQ(ResolveSeasonChoice("今の季節", day), "夏");
  // The choice has to match exactly: with a blank after it, 今の季節 comes back unchanged, as does the
  // empty text.
  for (const char* choice : {"(無視)", "(なし)", "春", "", "今の季節 "}) {
    EXPECT_EQ(ResolveSeasonChoice(choice, day), choice);
  }
}

// ok() is false for a day that is not in the calendar.
TEST(SeasonOfTest, LocalTodayIsAValidDate) { EXPECT_TRUE(LocalToday().ok()); }

}  // namespace
}  // namespace wadorimina::haiku
