// How a child's book writes a word: kanji of the first two school grades
// only, every other kanji in kana, so that a second-grader can read what
// the computer player says.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wadorimina::edict_words {

// The school grade and the readings of each kanji, from KANJIDIC.
class KanjiTable {
 public:
  struct Kanji {
    int grade = 0;                         // 1-6 elementary school, 0 other
    std::vector<std::u32string> readings;  // hiragana, okurigana dropped
    std::vector<std::u32string> native;    // of those, the kun readings
  };

  // KANJIDIC's own lines, UTF-8: "車 3c56 U8eca B159 G1 ... シャ くるま {car}".
  static KanjiTable ParseKanjidic(std::string_view text);

  // The kanji a child has learnt: grades 1 and 2.
  bool IsTaught(char32_t c) const;
  const Kanji* Find(char32_t c) const;
  // "漢字 TAB 学年" for every kanji of grades 1-6, by grade.
  std::string GradeTable() const;

 private:
  std::map<char32_t, Kanji> kanji_;
};

// Dictionary words of kanji only with their hiragana readings: the parts a
// compound is cut into before its kanji are judged (車椅子 is 車 and 椅子),
// and the readings in which a single kanji is a word (車 くるま).
using Lexicon = std::map<std::u32string, std::vector<std::u32string>>;

// The writing of a word for children. Only kana, ー and taught kanji are
// left: the other kanji become the kana of their part of the reading (車椅子
// くるまいす gives 車いす), and a run of kanji that cannot be matched to the
// reading kanji by kanji, or that holds 々, is written in kana as a whole.
// With a lexicon, a run is first cut into its dictionary words, a word
// with an untaught kanji is written in kana whole, and a taught kanji stays
// only in a reading in which it is a word by itself.
// usually_kana (EDICT's (uk)) gives the kana form at once. The kana put in
// is katakana when the dictionary's reading is (loanwords such as 燐寸
// マッチ), hiragana otherwise.
std::string ChildWriting(std::string_view word, std::string_view kana,
                         bool usually_kana, const KanjiTable& kanji,
                         const Lexicon* lexicon = nullptr);

// Whether a writing holds only kana, ー and taught kanji.
bool IsChildWriting(std::string_view word, const KanjiTable& kanji);

}  // namespace wadorimina::edict_words
