// What the computer says aloud for a line of the talk area. The voice reads
// kana only (it spells kanji out as foreign letters), so the program's own
// lines are given in kana and its faces and dots are left out.
#pragma once

#include <string>
#include <string_view>

namespace wadorimina::shiritori {

// line with each of the program's own phrases in its spoken form; words and
// names from the player and the data file stay as they are.
std::string SpokenLine(std::string_view line);

}  // namespace wadorimina::shiritori
