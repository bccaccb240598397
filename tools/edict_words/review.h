// The two blind judgements of every word of a child's vocabulary: would
// most seven-year-olds know it if an adult said it in a game? A word stays
// only where both passes said yes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace wadorimina::edict_words {

class Review {
 public:
  enum class Verdict { kKnown, kUnknown, kUnjudged };

  // Lines "言葉 TAB 読み TAB A TAB B", A and B each y or n; '#' lines and
  // blanks are skipped. A line of another shape is an error, named in
  // *error, since a judgement misread would keep or drop a word silently.
  static Review Parse(std::string_view text, std::string* error);

  Verdict Of(std::string_view word, std::string_view reading) const;
  std::size_t size() const { return judged_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, bool> judged_;
};

}  // namespace wadorimina::edict_words
