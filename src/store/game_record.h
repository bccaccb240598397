// Ｔきろく: one row for every finished shiritori game, kept so that a
// grown-up can see what the child played, and the figures read from it. The
// figures are plain functions over the rows, so the screen, palo and the
// tests count them the same way.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace wadorimina::store {

struct TaughtWord {
  std::string word;     // 言葉
  std::string reading;  // 読み
};

struct GameRecord {
  std::string when;  // local "2026-12-20 19:30:05"
  bool player_won = false;
  int words = 0;  // words accepted in the game, both players together
  std::vector<TaughtWord> taught;  // new words the computer learned in it
};

// The local time now in GameRecord::when's form.
std::string RecordTimeNow();
// The date part of a when text; nullopt for anything else.
std::optional<std::chrono::year_month_day> RecordDate(const std::string& when);

struct RecordWeek {
  std::chrono::year_month_day monday;  // weeks run Monday to Sunday
  int games = 0;
  int won = 0;  // by the child
  int taught = 0;
};

struct RecordSummary {
  int games = 0;
  int won = 0;
  int longest = 0;  // the most words of one game
  int taught = 0;
  // The last weeks up to the one holding today, oldest first, including
  // weeks without games, so that a chart shows the gaps.
  std::vector<RecordWeek> weeks;
  // Newest first, a word taught twice counted where it was taught last.
  std::vector<TaughtWord> newest;
};

inline constexpr int kRecordWeeks = 8;
inline constexpr int kNewestTaught = 10;

// rows oldest first; rows whose date cannot be read still count in the
// totals but in no week.
RecordSummary Summarise(const std::vector<GameRecord>& rows,
                        std::chrono::year_month_day today,
                        int weeks = kRecordWeeks, int newest = kNewestTaught);
std::chrono::year_month_day Today();
// A week by its Monday, "12/14".
std::string WeekLabel(std::chrono::year_month_day monday);
// The newest taught words, "栗鼠（りす）、いぬ", or that there are none.
std::string NewestTaughtText(const RecordSummary& summary);
// The figures as lines of text, as palo stats prints them.
std::string RecordText(const RecordSummary& summary);
std::chrono::year_month_day MondayOf(std::chrono::year_month_day day);

}  // namespace wadorimina::store
