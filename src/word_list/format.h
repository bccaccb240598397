// The word-list format: Shift_JIS (code page 932) text, one record of up to
// four quoted fields per CR LF line, a header record naming the columns.
// Everything that knows the columns reads them from kListColumns.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"
#include "store/word_bulk.h"

namespace wadorimina::word_list {

using store::Text;

inline constexpr const char* kDefaultFileName = "PALOWORD.TXT";

// Longer lines are refused: no record is near this, and a file of one
// endless line must not take the memory.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// A name ending in XXX (any case) selects the format without season words.
bool IsNoSeasonWordName(std::string_view path);

// One record's values, by column.
struct ListRecord {
  Text reading, word, part_of_speech, season_word;
};

// A column of the file, as it is named, checked, stored and saved.
struct ListColumn {
  std::string_view name;  // in the header record
  int width;              // characters the word table takes
  Text ListRecord::*value;
  // The value as a bulk row takes it; in_file is false when the file has
  // no such column.
  void (*to_row)(store::WordBulkWrite::Row& row,
                 std::optional<std::string_view> value, bool in_file);
  // The value of a stored word, for a save.
  std::optional<std::string_view> (*saved)(const store::Store::WordText& row);
  // Written also in the format without season words.
  bool in_short_format;
};

inline constexpr std::size_t kColumnCount = 4;
// In the order a save writes them. The first two are the key: a header
// must name both, a record without one of them is skipped.
extern const std::array<ListColumn, kColumnCount> kListColumns;
inline constexpr std::size_t kReadingColumn = 0;
inline constexpr std::size_t kWordColumn = 1;

// One value of each column, in kListColumns' order.
using ListValues = std::array<std::optional<std::string_view>, kColumnCount>;

// Positions 1..kColumnCount of the named columns in the header record, 0
// for none; indexed as kListColumns.
struct ColumnMap {
  std::array<int, kColumnCount> position{};
  bool Has(std::size_t column) const { return position[column] != 0; }
};

// The map of a header record's fields.
ColumnMap MapColumns(const std::array<std::string, kColumnCount>& names);

// "品詞なし季語なしで" and its shorter forms: the columns the file lacks,
// before "読込みました".
std::string MissingColumnsNotice(const ColumnMap& columns);

// A record's line, UTF-8, CR LF included. Null is written as "".
void AppendListRecord(std::string& out, bool with_season_word,
                      const ListValues& values);
std::string FormatListRecord(bool with_season_word, const ListRecord& record);
// The header record of the format with season words.
std::string HeaderRecord();

enum class LineFault {
  kNone,
  kUnclosedQuote,  // a quoted field without its closing quote
  kStrayQuote,     // a quote that neither opens nor ends a field
};

struct ListLine {
  bool is_comment = false;
  std::array<std::string, kColumnCount> fields;  // fields 1..kColumnCount
  LineFault fault = LineFault::kNone;
};

// Splits one line (without its line end) into up to kColumnCount fields. A
// closing quote must end its field (a comma or the line's end follows); a
// quote anywhere else spoils the line.
ListLine SplitListLine(std::string_view line);

// The record of a line as the map places its fields (blank is Null).
ListRecord RecordOf(const ListLine& line, const ColumnMap& columns);

}  // namespace wadorimina::word_list
