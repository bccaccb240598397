// The haiku notebook: every poem composed, kept in a plain UTF-8 text file
// beside the data file so that a parent can open it with any editor. A
// poem is a block of lines:
//   2026-12-20<TAB>ぽりん<TAB>冬
//   古池や<TAB>ふるいけや        (three lines: writing, reading)
//   <blank line>
// No widgets here.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace wadorimina::haiku {

inline constexpr const char* kNotebookFileName = "俳句ノート.txt";

struct PoemLine {
  std::string text;
  std::string reading;
};

struct Poem {
  std::chrono::year_month_day date;
  std::string poet;    // MyName when it was composed
  std::string season;  // 春 夏 秋 冬 or 新年: what its card shows
  std::array<PoemLine, 3> lines;
};

// The notebook of the data file at data_file_path: in the same folder.
std::string NotebookPath(const std::string& data_file_path);

// The poem's block, ending in its blank line.
std::string NotebookEntry(const Poem& poem);

// Appends the poem; false when it could not be written (nothing else
// happens: a notebook that cannot be written never stops the composing).
bool AppendToNotebook(const std::string& path, const Poem& poem);

// Every poem of the notebook, newest first; blocks that are not poems (a
// parent's own notes, a half-written end) are passed over. A missing file
// is an empty notebook.
std::vector<Poem> ReadNotebook(const std::string& path);

// "2026年12月20日": the date as the notebook view shows it.
std::string JapaneseDate(std::chrono::year_month_day date);

}  // namespace wadorimina::haiku
