// The season of a date, for the season-word choice 今の季節. No widgets here.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace wadorimina::haiku {

inline constexpr std::string_view kTodaysSeason = "今の季節";

// 春, 夏, 秋, 冬 or 新年 in the reckoning of the season words: fixed days
// stand for the almanac's cusps, and 1 to 7 January is 新年 within 冬.
std::string SeasonOf(std::chrono::year_month_day date);

// The choice itself, except that 今の季節 becomes the season of today.
std::string ResolveSeasonChoice(std::string_view choice,
                                std::chrono::year_month_day today);

// Today's date on this computer's clock, in local time.
std::chrono::year_month_day LocalToday();

}  // namespace wadorimina::haiku
