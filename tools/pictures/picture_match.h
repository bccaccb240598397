// Matching the nouns of the vocabulary to emoji by CLDR's Japanese names
// and keywords, and applying the hand-made judgements of those matches.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace wadorimina::pictures {

// One emoji with its spoken name (type="tts") and its keywords.
struct Annotation {
  std::string emoji;
  std::string name;
  std::vector<std::string> keywords;
};

// The <annotation> lines of a CLDR annotations file, added to into in the
// order they first appear; an emoji seen again (the derived file after the
// main one) keeps its first name and gains new keywords. Skin-tone variants
// are left out: the plain emoji stands for them all.
void ReadAnnotations(std::string_view xml, std::vector<Annotation>& into);

struct Noun {
  std::string word;     // 言葉
  std::string reading;  // 読み
};

enum class MatchKind { kName, kKeyword };

struct Proposal {
  std::string word, reading, emoji;
  MatchKind how;
  std::string term;  // the name or keyword that matched
  auto Key() const { return std::tie(word, reading, emoji); }
};

// A keyword shared by more emoji than this says what they have in common
// (顔, 動物), not what any one of them is, and proposes nothing.
inline constexpr std::size_t kMostEmojiPerKeyword = 10;

// Readings of written words (a dictionary's 言葉 -> 読み), so that a
// name in kanji finds a noun that children's books write in kana.
using Readings = std::multimap<std::string, std::string>;

// For each noun, the emoji whose name or keyword is its writing, or whose
// hiragana form or dictionary reading is its reading; name matches first,
// then by annotation order.
std::vector<Proposal> Propose(const std::vector<Noun>& nouns,
                              const std::vector<Annotation>& annotations,
                              const Readings& readings = {});

using PictureKey = std::tuple<std::string, std::string, std::string>;

struct Judgements {
  std::set<PictureKey> kept;  // (言葉, 読み, 絵)
  std::set<PictureKey> left_out;
  // Hand-made pairs, in their file's order; they stand before any proposal.
  std::vector<PictureKey> extra;
};

// Lines "言葉<TAB>読み<TAB>絵", '#' and blank lines skipped.
std::vector<PictureKey> ParsePictureLines(std::string_view text);

struct Choice {
  std::string word, reading, emoji;
};

struct Chosen {
  std::vector<Choice> pictures;    // one per (言葉, 読み), in key order
  std::vector<Proposal> unjudged;  // proposals on neither list
};

// A pair's picture: its hand-made one, else its first kept proposal, else
// a kept pair that nothing proposes now (its word left the vocabulary).
Chosen Choose(const std::vector<Proposal>& proposals,
              const Judgements& judgements);

}  // namespace wadorimina::pictures
