#include "shell/kana_texts.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "reading/utf8.h"

namespace wadorimina::shell {

// Generated from data/kana_texts.tsv.
extern const char* const kKanaTextsTsv;

namespace {

std::string Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size() &&
        (field[i + 1] == 'r' || field[i + 1] == 'n')) {
      out += field[i + 1] == 'r' ? '\r' : '\n';
      ++i;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<KanaTextRow> ParseRows(std::string_view tsv) {
  std::vector<KanaTextRow> rows;
  while (!tsv.empty()) {
    const std::size_t end = std::min(tsv.find('\n'), tsv.size());
    std::string_view line = tsv.substr(0, end);
    tsv.remove_prefix(std::min(end + 1, tsv.size()));
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    rows.push_back(
        {Unescaped(line.substr(0, tab)), Unescaped(line.substr(tab + 1))});
  }
  return rows;
}

struct Table {
  std::map<std::string, std::string, std::less<>> whole;
  // By first character, longest first.
  std::unordered_map<std::string, std::vector<const KanaTextRow*>> pieces;
};

const Table& TheTable() {
  static const Table kTable = [] {
    Table t;
    for (const KanaTextRow& row : KanaTextRows()) {
      t.whole.emplace(row.text, row.kana);
      t.pieces[reading::FirstChar(row.text)].push_back(&row);
    }
    for (auto& [first, rows] : t.pieces) {
      std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
        return a->text.size() > b->text.size();
      });
    }
    return t;
  }();
  return kTable;
}

}  // namespace

const std::vector<KanaTextRow>& KanaTextRows() {
  static const std::vector<KanaTextRow> kRows = ParseRows(kKanaTextsTsv);
  return kRows;
}

namespace {

// A path begins with a slash at the start of a line or after a blank, a
// colon or a bracket: what is written there is the user's, not the table's.
bool StartsPath(std::string_view text, std::size_t i) {
  if (text[i] != '/') return false;
  if (i == 0) return true;
  const std::string_view before = text.substr(0, i);
  for (std::string_view mark : {"\r", "\n", " ", "　", "：", "「"}) {
    if (before.ends_with(mark)) return true;
  }
  return false;
}

// The piece that follows a value in the messages ends a path before its
// line does (" はファイルではなく…", "（書き込みが…）").
bool EndsPath(const KanaTextRow& row) {
  return row.text.starts_with(' ') || row.text.starts_with("（");
}

}  // namespace

std::string KanaForm(std::string_view text) {
  const Table& table = TheTable();
  if (auto it = table.whole.find(text); it != table.whole.end()) {
    return it->second;
  }
  std::string out;
  std::size_t i = 0;
  bool in_path = false;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    std::string first = reading::FirstChar(rest);
    // A byte that is no character is kept as it is.
    if (first.empty() || !rest.starts_with(first)) first = rest.substr(0, 1);
    if (first == "\r" || first == "\n") in_path = false;
    if (!in_path && StartsPath(text, i)) in_path = true;
    const KanaTextRow* found = nullptr;
    if (auto it = table.pieces.find(first); it != table.pieces.end()) {
      for (const KanaTextRow* row : it->second) {
        if (rest.starts_with(row->text) && (!in_path || EndsPath(*row))) {
          found = row;
          break;
        }
      }
    }
    if (found) {
      in_path = false;
      out += found->kana;
      i += found->text.size();
    } else {
      out += first;
      i += first.size();
    }
  }
  return out;
}

}  // namespace wadorimina::shell
