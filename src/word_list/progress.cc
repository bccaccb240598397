/*
 * Turns a progress step into the Japanese line shown for it, with its counts split into groups of
 * three digits.
 */
#include "word_list/progress.h"

namespace wadorimina::word_list {

namespace {
// 1234567 -> "1,234,567".
std::string Grouped(std::int64_t n) {
  std::string digits = std::to_string(n);
  // Going from right to left keeps the positions still to come valid. The bound of 1 stops -123456
  // from becoming -,123,456.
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

}  // namespace wadorimina::word_list
