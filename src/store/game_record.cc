/*
 * Turns finished games into the figures shown to a reader. Time texts are written in one fixed
 * form and their date part is parsed back, which lets Summarise place each game in a Monday-based
 * week. The summary it fills is then all that the text functions need; they read neither rows nor
 * clock.
 */
#include "store/game_record.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <set>
#include <string_view>
#include <utility>

namespace wadorimina::store {

namespace {

bool Number(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so "2x" gives 2 with ptr short of
  // end and is refused.
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

std::string RecordTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::chrono::year_month_day Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return std::chrono::year_month_day{
      std::chrono::year{local.tm_year + 1900},
      std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
      std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::optional<std::chrono::year_month_day> RecordDate(const std::string& when) {
  const std::string_view t(when);
  int y = 0, m = 0, d = 0;
  // The length is tested first, which keeps the indexing and substr calls in range. Whatever
  // follows the tenth character is not looked at.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' ||
      !Number(t.substr(0, 4), y) || !Number(t.substr(5, 2), m) ||
      !Number(t.substr(8, 2), d)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{
      std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
      std::chrono::day{static_cast<unsigned>(d)}};
  // Numbers in the right places can still name no day, such as 2026-02-30.
  if (!date.ok()) return std::nullopt;
  return date;
}

// Sunday 2026-12-20 encodes as 7 and goes back 6 days to 2026-12-14; a Monday goes back 0.
std::chrono::year_month_day MondayOf(std::chrono::year_month_day day) {
  const std::chrono::sys_days days{day};
  const std::chrono::weekday weekday{days};
  // iso_encoding: Monday 1 … Sunday 7.
  return std::chrono::year_month_day{
      days - std::chrono::days{weekday.iso_encoding() - 1}};
}

RecordSummary Summarise(const std::vector<GameRecord>& rows,
                        std::chrono::year_month_day today, int weeks,
                        int newest) {
  RecordSummary summary;
  const std::chrono::sys_days this_week{MondayOf(today)};
  // With 8 weeks and today in the week of 2026-12-14, i runs from 7 to 0 and the first Monday is
  // 2026-10-26.
  for (int i = weeks - 1; i >= 0; --i) {
    summary.weeks.push_back(
        {std::chrono::year_month_day{this_week - std::chrono::weeks{i}}});
  }
  for (const GameRecord& row : rows) {
    ++summary.games;
    if (row.player_won) ++summary.won;
    summary.longest = std::max(summary.longest, row.words);
    summary.taught += static_cast<int>(row.taught.size());
    const auto date = RecordDate(row.when);
    // The totals above have counted this row already; only the weeks need a date.
    if (!date) continue;
    const std::chrono::year_month_day monday = MondayOf(*date);
    for (RecordWeek& week : summary.weeks) {
      if (week.monday != monday) continue;
      ++week.games;
      if (row.player_won) ++week.won;
      week.taught += static_cast<int>(row.taught.size());
    }
  }
  std::set<std::pair<std::string, std::string>> seen;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (auto w = row->taught.rbegin(); w != row->taught.rend(); ++w) {
      // Tested before each insertion, so a limit of 0 gives an empty list. Returning here loses
      // nothing, as the totals and weeks are complete.
      if (static_cast<int>(summary.newest.size()) >= newest) return summary;
      // Reading and word together make the key: one spelling taught with two readings is listed
      // twice.
      if (seen.insert({w->reading, w->word}).second) {
        summary.newest.push_back(*w);
      }
    }
  }
  return summary;
}

std::string WeekLabel(std::chrono::year_month_day monday) {
  return std::to_string(static_cast<unsigned>(monday.month())) + "/" +
         std::to_string(static_cast<unsigned>(monday.day()));
}

std::string NewestTaughtText(const RecordSummary& s) {
  std::string text;
  for (const TaughtWord& w : s.newest) {
    if (!text.empty()) text += "、";
    text += w.word;
    if (w.word != w.reading) text += "（" + w.reading + "）";
  }
  return text.empty() ? "（まだ ありません）" : text;
}

std::string RecordText(const RecordSummary& s) {
  if (s.games == 0) {
    return "きろく: しりとりを最後まで遊んだきろくはまだありません\n";
  }
  std::string text = "きろく:\n";
  text += "  遊んだしりとり: " + std::to_string(s.games) + "回（勝ち " +
          std::to_string(s.won) + "回）\n";
  text += "  いちばん長く続いたしりとり: " + std::to_string(s.longest) + "語\n";
  text += "  教えてくれた言葉: " + std::to_string(s.taught) + "語\n";
  text += "  週ごと（月曜から）: 遊んだ回数 / 勝ち / 教えてくれた言葉\n";
  for (const RecordWeek& w : s.weeks) {
    text += "    " + WeekLabel(w.monday) + "〜 " + std::to_string(w.games) +
            " / " + std::to_string(w.won) + " / " + std::to_string(w.taught) +
            "\n";
  }
  text += "  新しく覚えた言葉: " + NewestTaughtText(s) + "\n";
  return text;
}

}  // namespace wadorimina::store
