#include "haiku/notebook.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace wadorimina::haiku {
namespace {

// A tab or a line break inside a field would split the line in the wrong
// place when it is read back.
std::string Field(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool ParseNumber(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// "2026-12-20" to a valid date.
bool ParseDate(std::string_view text, std::chrono::year_month_day& date) {
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !ParseNumber(text.substr(0, 4), y) ||
      !ParseNumber(text.substr(5, 2), m) ||
      !ParseNumber(text.substr(8, 2), d)) {
    return false;
  }
  date = std::chrono::year_month_day{
      std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
      std::chrono::day{static_cast<unsigned>(d)}};
  return date.ok();
}

std::string IsoDate(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

bool ParseHead(std::string_view line, Poem& poem) {
  const auto head = SplitTabs(line);
  if (head.size() != 3 || !ParseDate(head[0], poem.date)) return false;
  poem.poet = std::string(head[1]);
  poem.season = std::string(head[2]);
  return true;
}

// One block of lines, or false when it is not a poem.
bool ParseBlock(const std::vector<std::string>& block, Poem& poem) {
  if (block.size() != 4 || !ParseHead(block[0], poem)) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto fields = SplitTabs(block[i + 1]);
    if (fields.size() != 2) return false;
    poem.lines[i] = {std::string(fields[0]), std::string(fields[1])};
  }
  return true;
}

}  // namespace

std::string NotebookPath(const std::string& data_file_path) {
  return (std::filesystem::path(data_file_path).parent_path() /
          kNotebookFileName)
      .string();
}

std::string NotebookEntry(const Poem& poem) {
  std::string entry = IsoDate(poem.date) + "\t" + Field(poem.poet) + "\t" +
                      Field(poem.season) + "\n";
  for (const PoemLine& line : poem.lines) {
    entry += Field(line.text) + "\t" + Field(line.reading) + "\n";
  }
  return entry + "\n";
}

bool AppendToNotebook(const std::string& path, const Poem& poem) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  const std::string entry = NotebookEntry(poem);
  out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
  out.flush();
  return static_cast<bool>(out);
}

std::vector<Poem> ReadNotebook(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Poem> poems;
  std::vector<std::string> block;
  auto finish = [&] {
    Poem poem;
    if (ParseBlock(block, poem)) poems.push_back(std::move(poem));
    block.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    // A parent's editor may have saved the file with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A date line always begins a poem, so that a block left without its
    // blank line by a failed write does not swallow the next one.
    Poem head;
    if (line.empty() || ParseHead(line, head)) finish();
    if (!line.empty()) block.push_back(line);
  }
  finish();
  return {poems.rbegin(), poems.rend()};
}

std::string JapaneseDate(std::chrono::year_month_day date) {
  return std::to_string(static_cast<int>(date.year())) + "年" +
         std::to_string(static_cast<unsigned>(date.month())) + "月" +
         std::to_string(static_cast<unsigned>(date.day())) + "日";
}

}  // namespace wadorimina::haiku
