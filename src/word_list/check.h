// Checking a word-list file without storing anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "word_list/byte_source.h"
#include "word_list/import.h"

namespace wadorimina::word_list {

// A record that a read would skip, or fail on.
struct ListProblem {
  int line = 0;          // 0: the file itself
  bool skipped = false;  // a read passes over it; otherwise a read fails
  std::string reason;    // with its line, as the import messages say it
  // A read stores it as it stands, but a parent may want to mend it first:
  // a reading that is not kana, or in half-width katakana.
  bool warning = false;
};

struct ListCheck {
  int records = 0;  // data records after the header
  int words = 0;    // different pairs a read would store
  int skipped = 0;
  int failures = 0;
  int warnings = 0;
  std::vector<ListProblem> problems;  // in line order
};

// Each problem as it is found, in line order. Given one, a check keeps
// ListCheck::problems empty: a file can hold a warning on every line.
using ProblemFn = std::function<void(const ListProblem&)>;

// Reads as ImportWordList does, storing nothing, and goes on past every
// record that would stop a read, until a line whose end it cannot find. A
// pair twice fails only a clear-read. Readings a read stores but a game
// would not take as typed are warnings. A file too large for a read fails
// where a read would give up, and its pairs are not compared past it, so
// that a check holds no more than a read would.
ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path, const ProblemFn& each = {},
                        const ReadLimits& limits = {});
ListCheck CheckWordListFile(const std::string& path, bool clear_first,
                            const ProblemFn& each = {});

// The warning for a reading, with its line, or "" when it is kana.
std::string ReadingWarning(int line, std::string_view reading);

}  // namespace wadorimina::word_list
