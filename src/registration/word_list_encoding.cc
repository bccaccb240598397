/*
 * Turns vocabulary records into quoted, comma-separated text lines and such lines back into
 * fields, and words the progress message of a long read or save. FormatListRecord only wraps
 * AppendListRecord, which appends to the caller's buffer so that many records can share one
 * string. SplitListLine takes a line already converted to UTF-8 and without its line end, and
 * reports a malformed one through the result's fault. Nothing here keeps state between calls.
 */
#include "registration/word_list_encoding.h"

namespace wadorimina::registration {

// Only the last three bytes count, with no dot required: "listxxx" matches as well as "LIST.XXX".
bool IsNoSeasonWordName(std::string_view path) {
  if (path.size() < 3) return false;
  for (char c : path.substr(path.size() - 3)) {
    if (c != 'x' && c != 'X') return false;
  }
  return true;
}

void AppendListRecord(std::string& out, bool with_season_word,
                      std::optional<std::string_view> reading,
                      std::optional<std::string_view> word,
                      std::optional<std::string_view> part_of_speech,
                      std::optional<std::string_view> season_word) {
  auto quoted = [&](std::optional<std::string_view> value, const char* after) {
    out += '"';
    if (value) out += *value;
    out += '"';
    out += after;
  };
  quoted(reading, ",");
  quoted(word, ",");
  // The third field then ends the line, and season_word is ignored even if it has a value.
  if (!with_season_word) {
    quoted(part_of_speech, "\r\n");
    return;
  }
  quoted(part_of_speech, ",");
  quoted(season_word, "\r\n");
}

std::string FormatListRecord(bool with_season_word, const Text& reading,
                             const Text& word, const Text& part_of_speech,
                             const Text& season_word) {
  std::string line;
  AppendListRecord(line, with_season_word, reading, word, part_of_speech,
                   season_word);
  return line;
}

namespace {
// 1234567 -> "1,234,567".
std::string Grouped(std::int64_t n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps earlier positions valid: 1234567 gets commas at 4, then 1. The
  // bound of 1 for negatives stops -123456 from becoming "-,123,456".
  for (int at = static_cast<int>(digits.size()) - 3; at > (n < 0 ? 1 : 0);
       at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}
}  // namespace

std::string ProgressText(const ProgressStep& step) {
  const std::string of = Grouped(step.done) + "／" + Grouped(step.total);
  switch (step.stage) {
    case ProgressStep::Stage::kReading:
      return "ファイルを読んでいます（" + Grouped(step.done) + "行）";
    case ProgressStep::Stage::kStoring:
      return "言葉の表に登録しています（" + of + "語）";
    case ProgressStep::Stage::kWriting:
      return "ファイルに書いています（" + of + "語）";
  }
  return "";
}

ListLine SplitListLine(std::string_view line) {
  ListLine result;
  if (line.substr(0, 2) == "!!") {
    result.not_comment = false;
    return result;
  }
  // Fields already split off are cleared too, so a faulty line never yields half a record.
  auto spoil = [&](LineFault fault) {
    result.fields = {};
    result.fault = fault;
    return result;
  };
  std::string_view rest = line;
  // Fields the line lacks stay empty, and whatever follows the fourth field's comma is ignored.
  for (int k = 0; k < 4 && !rest.empty(); ++k) {
    std::string& field = result.fields[k];
    if (rest.front() == '"') {
      rest.remove_prefix(1);
      const std::size_t quote = rest.find('"');
      if (quote == std::string_view::npos) {
        return spoil(LineFault::kUnclosedQuote);
      }
      // Commas inside the quotes belong to the field: "a,b",c gives a,b and c.
      field = rest.substr(0, quote);
      rest.remove_prefix(quote + 1);
      if (rest.empty()) break;
      // Anything but a comma here would be silently dropped or shift the
      // fields: "い"ぬ" is no field.
      if (rest.front() != ',') return spoil(LineFault::kStrayQuote);
      rest.remove_prefix(1);
    } else {
      const std::size_t comma = rest.find(',');
      // Without a comma the count is npos, so the field takes all that is left.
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

}  // namespace wadorimina::registration
