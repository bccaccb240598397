// Checking a word-list file without storing anything.
#pragma once

#include <string>
#include <vector>

#include "word_list/byte_source.h"

namespace wadorimina::word_list {

// A record that a read would skip, or fail on.
struct ListProblem {
  int line = 0;          // 0: the file itself
  bool skipped = false;  // a read passes over it; otherwise a read fails
  std::string reason;    // with its line, as the import messages say it
};

struct ListCheck {
  int records = 0;  // data records after the header
  int words = 0;    // different pairs a read would store
  int skipped = 0;
  int failures = 0;
  std::vector<ListProblem> problems;  // in line order
};

// Reads as ImportWordList does, storing nothing, and goes on past every
// record that would stop a read, until a line whose end it cannot find. A
// pair twice fails only a clear-read.
ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path);
ListCheck CheckWordListFile(const std::string& path, bool clear_first);

}  // namespace wadorimina::word_list
