// What a first-grader can read: kana and the kanji of the first school year,
// from the grade table under data/.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace wadorimina::testing {

const std::set<char32_t>& FirstGradeKanji();

// The kanji of text that the first school year does not teach, in order
// ("" when there are none).
std::string KanjiBeyondFirstGrade(std::string_view text);

}  // namespace wadorimina::testing
