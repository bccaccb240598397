/*
 * Finds the season of a date in a small table of first days, and puts that season in place of the
 * choice 今の季節.
 */
#include "haiku/season.h"

#include "store/game_record.h"

namespace wadorimina::haiku {
namespace {

struct Cusp {
  unsigned month;
  unsigned day;
  const char* season;
};

// In date order; a date takes the season of the last cusp on or before it.
constexpr Cusp kCusps[] = {
    {1, 1, "新年"}, {1, 8, "冬"}, {2, 4, "春"},
    {5, 6, "夏"},   {8, 8, "秋"}, {11, 8, "冬"},
};

}  // namespace

std::string SeasonOf(std::chrono::year_month_day date) {
  const unsigned month = static_cast<unsigned>(date.month());
  const unsigned day = static_cast<unsigned>(date.day());
  const char* season = kCusps[0].season;
  // Runs through the whole table, each later match replacing the one before, so the rows must stay
  // in date order. 10 March matches 1/1, 1/8 and 2/4 and ends as 春; 20 December matches all six
  // and ends as 冬. The year plays no part.
  for (const Cusp& cusp : kCusps) {
    if (month > cusp.month || (month == cusp.month && day >= cusp.day)) {
      season = cusp.season;
    }
  }
  return season;
}

std::string ResolveSeasonChoice(std::string_view choice,
                                std::chrono::year_month_day today) {
  if (choice == kTodaysSeason) return SeasonOf(today);
  return std::string(choice);
}

std::chrono::year_month_day LocalToday() { return store::Today(); }

}  // namespace wadorimina::haiku
