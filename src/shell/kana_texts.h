// The program's own texts as a first-grader reads them: kana with at most
// the kanji of the first school year, a space between phrases as in
// children's books. The forms are data (data/kana_texts.tsv, compiled in);
// no widgets here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wadorimina::shell {

// One row of the table: a text of the program (or a piece of one that
// messages put together) and its kana form.
struct KanaTextRow {
  std::string text;
  std::string kana;
};

// The table's rows in its order; "\r" and "\n" in the file are line breaks.
const std::vector<KanaTextRow>& KanaTextRows();

// text in kana: its whole form when the table has it, else each piece the
// table knows replaced by its form, the longest first. What the table does
// not know stays as it is: a player's name, a word of the vocabulary; and a
// path (from a slash at a line's start or after a blank, "：" or "「", to
// its line's end or a piece such as " はファイルではなく…") is never touched.
std::string KanaForm(std::string_view text);

}  // namespace wadorimina::shell
