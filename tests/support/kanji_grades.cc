/*
 * Reads the grade table into a set of first-grade kanji and uses it to pick out the kanji of a
 * text that lie beyond that grade.
 */
#include "support/kanji_grades.h"

#include <fstream>

#include "reading/utf8.h"

namespace wadorimina::testing {

const std::set<char32_t>& FirstGradeKanji() {
  // Read once, at the first call. A file that cannot be opened gives an empty set, and then all
  // kanji count as beyond the first grade.
  static const std::set<char32_t> kKanji = [] {
    std::set<char32_t> kanji;
    std::ifstream in(WADORIMINA_DATA_DIR "/kanji_grades.tsv");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t tab = line.find('\t');
      // The whole rest of the line must be "1".
      if (tab != std::string::npos && line.substr(tab + 1) == "1") {
        kanji.insert(reading::ToU32(line.substr(0, tab)).front());
      }
    }
    return kanji;
  }();
  return kKanji;
}

std::string KanjiBeyondFirstGrade(std::string_view text) {
  std::u32string beyond;
  for (char32_t c : reading::ToU32(text)) {
    // 々 (U+3005) lies outside both ranges, so it is named separately.
    const bool kanji = (c >= 0x4E00 && c <= 0x9FFF) ||
                       (c >= 0x3400 && c <= 0x4DBF) || c == U'々';
    if (kanji && !FirstGradeKanji().count(c)) beyond += c;
  }
  return reading::ToU8(beyond);
}

}  // namespace wadorimina::testing
