/*
 * Turns tab-separated judgement lines into a map from a word and its reading to one yes or no,
 * then answers lookups from that map. One malformed line discards the whole parse. A caller that
 * passes error can tell this from empty input, since success clears the string and failure fills
 * it.
 */
#include "edict_words/review.h"

#include <vector>

namespace wadorimina::edict_words {
namespace {

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    // After the last tab, tab is npos and substr clamps the huge count to the rest of the line.
    // "a\t" gives "a" and "".
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

}  // namespace

Review Review::Parse(std::string_view text, std::string* error) {
  Review review;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> f = Split(line);
    auto mark = [](std::string_view m) { return m == "y" || m == "n"; };
    if (f.size() != 4 || f[0].empty() || f[1].empty() || !mark(f[2]) ||
        !mark(f[3])) {
      if (error != nullptr) {
        *error = "line " + std::to_string(number) + ": " + std::string(line);
      }
      return Review{};
    }
    // "y" with "n" stores false, which Of reports as kUnknown, not kUnjudged. A repeated pair
    // takes its later line.
    review.judged_[{std::string(f[0]), std::string(f[1])}] =
        f[2] == "y" && f[3] == "y";
  }
  if (error != nullptr) error->clear();
  return review;
}

Review::Verdict Review::Of(std::string_view word,
                           std::string_view reading) const {
  const auto it = judged_.find({std::string(word), std::string(reading)});
  if (it == judged_.end()) return Verdict::kUnjudged;
  return it->second ? Verdict::kKnown : Verdict::kUnknown;
}

}  // namespace wadorimina::edict_words
