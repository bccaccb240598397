// The mapping from one EDICT line to a word of the default vocabulary.
// Plain functions over UTF-8 text, so that tests feed dictionary lines inline.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edict_words/child_writing.h"

namespace wadorimina::edict_words {

struct Word {
  std::string word;            // 言葉: the line's headword
  std::string reading;         // 読み: hiragana and ー only
  std::string part_of_speech;  // 品詞: a label of Ｔ品詞
};

enum class Verdict {
  kTaken,
  kNotCommon,     // no (P) mark and not on the extra list
  kUnsuitable,    // a sense is marked vulgar, derogatory, sensitive or X
  kExcluded,      // on the reviewed exclusion list
  kNoWordClass,   // grammar words (particles, affixes, set phrases...)
  kBadReading,    // not hiragana after conversion (ヴ, ヵ, ・, ...)
  kDigitWriting,  // dates and numbers written with digits
  kTooLong,       // wider than the word table's columns
  kMalformed,
};

struct Mapped {
  Verdict verdict = Verdict::kMalformed;
  Word word;  // set when verdict is kTaken
  // Of the entry's first sense, set with word:
  std::string kana;           // the reading as EDICT writes it (katakana too)
  bool usually_kana = false;  // (uk): usually written in kana
  std::vector<std::string> tags;  // its bracketed tags: n, uk, med, arch...
  std::string gloss;              // its first English gloss
};

// Writings, or (writing, reading) pairs: the words a child's partner should
// not say, and the few uncommon entries taken to give every head kana enough
// words. An empty reading stands for every reading of the writing.
class WordSet {
 public:
  // One entry a line: 言葉, or 言葉 TAB 読み; '#' lines and blanks are skipped.
  static WordSet Parse(std::string_view text);
  bool Contains(std::string_view word, std::string_view reading) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::set<std::pair<std::string, std::string>> entries_;
};

// The Ｔ品詞 label for EDICT's first part-of-speech group of an entry, e.g.
// "n,vs" gives 名詞 and "int" 独立語; nullopt for a group of grammar words.
std::optional<std::string> MapPartOfSpeech(std::string_view tags);

struct Choices {
  WordSet excluded;
  WordSet extra;  // taken although not marked (P)
};

// The headword and the kana of a dictionary line ("車 [くるま] /(n) car/");
// the kana is the headword itself when the line has none.
struct Head {
  std::string_view headword, kana, glosses;
};
std::optional<Head> SplitHead(std::string_view line);

// The bracketed tags of the first sense: "(n,vs) (uk) ..." gives n, vs, uk.
std::vector<std::string> FirstSenseTags(std::string_view glosses);

// Whether an entry is of today's language (子 [す] is an archaic suffix).
bool IsLexiconWord(const Head& head);

// The kanji-only words of today's language in a whole dictionary (UTF-8),
// with their readings: the lexicon that ChildWriting cuts compounds by.
Lexicon BuildLexicon(std::string_view dictionary);

// One line of the dictionary, UTF-8, without its line break.
Mapped MapLine(std::string_view line, const Choices& choices);

// Whether a child might know the word: not when the entry's first sense
// belongs to a specialist field ({med}, {law}, {Buddh}...) or is old or
// formal language; otherwise as the reviewed lists of words kept and left
// out say.
enum class ChildVerdict {
  kKept,
  kLeftOut,
  kSpecialist,
  kOldOrFormal,
  kUnjudged,  // on neither list: for the next review
};

struct ChildChoices {
  WordSet kept;
  WordSet left_out;
};

// m must be taken (verdict kTaken).
ChildVerdict JudgeForChild(const Mapped& m, const ChildChoices& choices);

// A taken entry for the child vocabulary: the verdict, and when kept the
// word as children's books write it (ChildWriting).
struct ChildEntry {
  ChildVerdict verdict = ChildVerdict::kUnjudged;
  Word word;
};
ChildEntry ForChild(const Mapped& m, const ChildChoices& choices,
                    const KanjiTable& kanji, const Lexicon* lexicon);

}  // namespace wadorimina::edict_words
