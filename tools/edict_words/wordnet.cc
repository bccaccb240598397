/*
 * Joins WordNet's two noun tables into one map from a lemma to the file number of its first sense,
 * and looks glosses up in it. Parse reads the data table first, because each index line is
 * resolved through the offsets found there. Of brings a gloss into the same underscored lower-case
 * form, then tries the whole phrase before its last word.
 */
#include "edict_words/wordnet.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace wadorimina::edict_words {
namespace {

// lexnames(5WN): the noun files are 03 to 28.
constexpr std::array<std::string_view, 26> kNounFiles = {
    "Tops",     "act",        "animal",        "artifact",   "attribute",
    "body",     "cognition",  "communication", "event",      "feeling",
    "food",     "group",      "location",      "motive",     "object",
    "person",   "phenomenon", "plant",         "possession", "process",
    "quantity", "relation",   "shape",         "state",      "substance",
    "time"};
// A file number less this gives the place in kNounFiles: 5 - 3 = 2 is "animal".
constexpr int kFirstNounFile = 3;

template <typename F>
void ForEachLine(std::string_view text, F f) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Both files open with the licence, indented by two spaces.
    if (!line.empty() && line[0] != ' ') f(line);
    start = end + 1;
  }
}

// Runs of blanks give no empty words. The views point into line, so its text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    // For the last word find gives npos, which min turns into the end of the line.
    const std::size_t end = std::min(line.find(' ', i), line.size());
    if (end > i) words.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  return words;
}

// "(n) a dog (Canis familiaris)" -> "dog": brackets and leading articles
// out, lower case, blanks as WordNet's underscores.
std::string Lemma(std::string_view gloss) {
  std::string text;
  int depth = 0;
  for (char c : gloss) {
    // A stray ')' leaves depth at 0; below 0 the text after it would be lost. An unclosed '('
    // drops the rest of the gloss.
    if (c == '(')
      ++depth;
    else if (c == ')')
      depth = depth > 0 ? depth - 1 : 0;
    else if (depth == 0)
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string lemma;
  for (std::string_view w : Words(text)) {
    // Articles are skipped just at the front: "the man in the moon" becomes "man_in_the_moon".
    if (lemma.empty() &&
        (w == "a" || w == "an" || w == "the" || w == "one's")) {
      continue;
    }
    if (!lemma.empty()) lemma += '_';
    lemma += w;
  }
  for (char& c : lemma) {
    if (c == '-') c = '_';
  }
  return lemma;
}

}  // namespace

NounCategories NounCategories::Parse(std::string_view index,
                                     std::string_view data) {
  std::unordered_map<std::string, int> file_of_offset;
  ForEachLine(data, [&](std::string_view line) {
    // The offset and file number open the line, so the long remainder need not be split.
    const std::vector<std::string_view> w = Words(line.substr(0, 20));
    if (w.size() >= 2) {
      file_of_offset[std::string(w[0])] = std::atoi(std::string(w[1]).c_str());
    }
  });
  NounCategories categories;
  ForEachLine(index, [&](std::string_view line) {
    // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offsets
    const std::vector<std::string_view> w = Words(line);
    if (w.size() < 4) return;
    const std::size_t pointers = std::atoi(std::string(w[3]).c_str());
    // Four fixed words, the pointer symbols and two counts precede the offsets. With 2 pointers,
    // words 4 and 5 are symbols, 6 and 7 counts, and word 8 is the first offset.
    const std::size_t first = 4 + pointers + 2;
    if (first >= w.size()) return;
    const auto it = file_of_offset.find(std::string(w[first]));
    if (it != file_of_offset.end()) {
      categories.first_sense_file_[std::string(w[0])] = it->second;
    }
  });
  return categories;
}

std::string NounCategories::Of(std::string_view gloss) const {
  const std::string lemma = Lemma(gloss);
  auto find = [&](const std::string& key) -> std::string {
    const auto it = first_sense_file_.find(key);
    // An unknown key becomes -1, which the range check below turns into an empty result before the
    // array is indexed.
    const int file = it == first_sense_file_.end() ? -1 : it->second;
    if (file < kFirstNounFile ||
        file >= kFirstNounFile + static_cast<int>(kNounFiles.size())) {
      return {};
    }
    return "noun." + std::string(kNounFiles[file - kFirstNounFile]);
  };
  if (lemma.empty()) return {};
  if (std::string found = find(lemma); !found.empty()) return found;
  const std::size_t last = lemma.rfind('_');
  return last == std::string::npos ? std::string()
                                   : find(lemma.substr(last + 1));
}

// The match is exact, so the empty string Of returns for an unknown gloss counts as not abstract.
bool NounCategories::IsAbstract(std::string_view category) {
  static constexpr std::string_view kAbstract[] = {
      "noun.Tops",     "noun.attribute",  "noun.cognition", "noun.group",
      "noun.motive",   "noun.possession", "noun.process",   "noun.quantity",
      "noun.relation", "noun.state"};
  for (std::string_view a : kAbstract) {
    if (a == category) return true;
  }
  return false;
}

}  // namespace wadorimina::edict_words
