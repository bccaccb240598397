// Word-list files, the format both ways: Shift_JIS (code page 932) text,
// one record of up to four fields per CR LF line, the header names, and how
// a long read or save reports its progress.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"
#include "store/word_text.h"

namespace wadorimina::registration {

using store::Text;

inline constexpr const char* kDefaultFileName = "PALOWORD.TXT";

using store::Cp932ToUtf8;
using store::Utf8ToCp932;

// Longer lines are refused: no record is near this, and a file of one
// endless line must not take the memory.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// A name ending in XXX (any case) selects the format without season words.
bool IsNoSeasonWordName(std::string_view path);

// WriteListRecord's line, UTF-8, CR LF included. Null is written as "".
void AppendListRecord(std::string& out, bool with_season_word,
                      std::optional<std::string_view> reading,
                      std::optional<std::string_view> word,
                      std::optional<std::string_view> part_of_speech,
                      std::optional<std::string_view> season_word);
std::string FormatListRecord(bool with_season_word, const Text& reading,
                             const Text& word, const Text& part_of_speech,
                             const Text& season_word);

// The names of the header record.
inline constexpr const char* kReadingName = "読み";
inline constexpr const char* kWordName = "言葉";
inline constexpr const char* kPartOfSpeechName = "品詞";
inline constexpr const char* kSeasonWordName = "季語";

// Positions 1..4 of the named columns in the header record, 0 for none.
struct ColumnMap {
  int reading = 0;
  int word = 0;
  int part_of_speech = 0;
  int season_word = 0;
};

enum class LineFault {
  kNone,
  kUnclosedQuote,  // a quoted field without its closing quote
  kStrayQuote,     // a quote that neither opens nor ends a field
};

struct ListLine {
  bool not_comment = true;
  std::array<std::string, 4> fields;  // fields 1..4
  LineFault fault = LineFault::kNone;
};

struct ListRecord {
  Text reading, word, part_of_speech, season_word;
};

// Splits one line (without its line end) into up to four fields. A closing
// quote must end its field (a comma or the line's end follows); a quote
// anywhere else spoils the line.
ListLine SplitListLine(std::string_view line);

// How far a long read or save has come, for its progress window.
struct ProgressStep {
  enum class Stage {
    kReading,  // lines of the file read; total not known yet (0)
    kStoring,  // words of the file stored, of total
    kWriting,  // words written to the file, of total
  };
  Stage stage = Stage::kReading;
  std::int64_t done = 0;
  std::int64_t total = 0;
};
// Called every few thousand lines; returning false stops the operation.
using ProgressFn = std::function<bool(const ProgressStep&)>;

// The text above the progress bar.
std::string ProgressText(const ProgressStep& step);

// Lines or words between two calls of a progress function, less one.
inline constexpr std::int64_t kProgressEvery = 4096 - 1;

}  // namespace wadorimina::registration
