/*
 * Translates between lines of a word-list file and records, with kListColumns as the one
 * description of the columns. On the way in, SplitListLine cuts a line into fields, MapColumns
 * learns from the header which field belongs to which column, and RecordOf uses that map to fill a
 * record. On the way out, AppendListRecord quotes the values in table order, for data and header
 * alike. The text is UTF-8 throughout; conversion to the file's encoding is not done here.
 */
#include "word_list/format.h"

#include "store/word_records.h"

namespace wadorimina::word_list {

using Row = store::WordBulkWrite::Row;
using Saved = store::Store::WordText;

// The order is also an index: kReadingColumn, kWordColumn, ColumnMap and ListValues count on it,
// so moving an entry means changing the two constants as well.
const std::array<ListColumn, kColumnCount> kListColumns = {{
    {"読み", store::kReadingWidth, &ListRecord::reading,
     [](Row& row, std::optional<std::string_view> v, bool) {
       row.reading = v.value_or("");
     },
     [](const Saved& row) -> std::optional<std::string_view> {
       return row.reading;
     },
     true},
    {"言葉", store::kWordWidth, &ListRecord::word,
     [](Row& row, std::optional<std::string_view> v, bool) {
       row.word = v.value_or("");
     },
     [](const Saved& row) -> std::optional<std::string_view> {
       return row.word;
     },
     true},
    {"品詞", store::kPartOfSpeechWidth, &ListRecord::part_of_speech,
     [](Row& row, std::optional<std::string_view> v, bool in_file) {
       row.part_of_speech = v;
       // A column the file does not have says nothing about a stored word.
       row.keep_part_of_speech = !in_file;
     },
     [](const Saved& row) { return row.part_of_speech; }, true},
    {"季語", store::kSeasonWordWidth, &ListRecord::season_word,
     [](Row& row, std::optional<std::string_view> v, bool in_file) {
       row.season_word = v;
       row.keep_season_word = !in_file;
     },
     [](const Saved& row) { return row.season_word; }, false},
}};

bool IsNoSeasonWordName(std::string_view path) {
  // Looks at the last three bytes of the whole path, extension included: "list.xXx" matches,
  // "XXX.TXT" does not.
  if (path.size() < 3) return false;
  for (char c : path.substr(path.size() - 3)) {
    if (c != 'x' && c != 'X') return false;
  }
  return true;
}

ColumnMap MapColumns(const std::array<std::string, kColumnCount>& names) {
  ColumnMap columns;
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      if (names[i] == kListColumns[c].name) {
        // Stored from 1, as 0 means the column is absent. A header of 言葉, 読み gives {2, 1, 0, 0}.
        // Unknown names are ignored, and of a name given twice the later position wins.
        columns.position[c] = static_cast<int>(i) + 1;
      }
    }
  }
  return columns;
}

std::string MissingColumnsNotice(const ColumnMap& columns) {
  std::string notice;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    if (!columns.Has(c)) {
      notice += kListColumns[c].name;
      notice += "なし";
    }
  }
  if (!notice.empty()) notice += "で";
  return notice;
}

// Values are written without any escaping, so they must hold no quote or line break, or
// SplitListLine could not read the line back. A short record of いぬ and 犬 with no part of speech
// becomes "いぬ","犬","" and CR LF.
void AppendListRecord(std::string& out, bool with_season_word,
                      const ListValues& values) {
  bool first = true;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    if (!with_season_word && !kListColumns[c].in_short_format) continue;
    if (!first) out += ',';
    first = false;
    out += '"';
    if (values[c]) out += *values[c];
    out += '"';
  }
  out += "\r\n";
}

std::string FormatListRecord(bool with_season_word, const ListRecord& record) {
  ListValues values;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    // Only a view into the record, which therefore has to outlive values.
    values[c] = record.*kListColumns[c].value;
  }
  std::string line;
  AppendListRecord(line, with_season_word, values);
  return line;
}

std::string HeaderRecord() {
  ListValues names;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    names[c] = kListColumns[c].name;
  }
  std::string line;
  AppendListRecord(line, true, names);
  return line;
}

ListLine SplitListLine(std::string_view line) {
  ListLine result;
  if (line.substr(0, 2) == "!!") {
    result.is_comment = true;
    return result;
  }
  auto spoil = [&](LineFault fault) {
    // Drops the fields already split, so a spoiled line never passes for a shorter record.
    result.fields = {};
    result.fault = fault;
    return result;
  };
  std::string_view rest = line;
  // Fields past the fourth are dropped unread, and fields a short line lacks stay empty: "いぬ",犬
  // leaves the last two empty.
  for (std::size_t k = 0; k < kColumnCount && !rest.empty(); ++k) {
    std::string& field = result.fields[k];
    if (rest.front() == '"') {
      rest.remove_prefix(1);
      // The next quote always closes the field, so commas inside are kept, but a doubled quote is
      // no escape: "a""b" ends after a and is a stray quote.
      const std::size_t quote = rest.find('"');
      if (quote == std::string_view::npos) {
        return spoil(LineFault::kUnclosedQuote);
      }
      field = rest.substr(0, quote);
      rest.remove_prefix(quote + 1);
      if (rest.empty()) break;
      // Anything but a comma here would be silently dropped or shift the
      // fields: "い"ぬ" is no field.
      if (rest.front() != ',') return spoil(LineFault::kStrayQuote);
      rest.remove_prefix(1);
    } else {
      const std::size_t comma = rest.find(',');
      // Without a comma this takes the whole rest. Spaces are not trimmed, so a space before an
      // opening quote makes the field unquoted and its quote a stray one.
      field = rest.substr(0, comma);
      if (field.find('"') != std::string::npos) {
        return spoil(LineFault::kStrayQuote);
      }
      rest = comma == std::string_view::npos ? std::string_view()
                                             : rest.substr(comma + 1);
    }
  }
  return result;
}

ListRecord RecordOf(const ListLine& line, const ColumnMap& columns) {
  ListRecord record;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const int at = columns.position[c];
    // Position 0 would index before the first field; skipping it leaves the value Null, just as a
    // blank field does.
    if (at >= 1)
      record.*kListColumns[c].value = store::BlankToNull(line.fields[at - 1]);
  }
  return record;
}

}  // namespace wadorimina::word_list
