// The kana forms of the program's texts: what a first-grader can read, and
// how a text put together from pieces is given its form.
#include "shell/kana_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "reading/utf8.h"
#include "support/kanji_grades.h"

namespace wadorimina::shell {
namespace {

bool IsKana(char32_t c) {
  return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF) ||
         (c >= 0xFF66 && c <= 0xFF9F);
}

TEST(KanaTexts, EveryFormHoldsKanaFirstGradeKanjiAndTheTextsOwnMarks) {
  ASSERT_GT(KanaTextRows().size(), 100u);
  std::set<std::string> seen;
  for (const KanaTextRow& row : KanaTextRows()) {
    SCOPED_TRACE(row.text);
    EXPECT_TRUE(seen.insert(row.text).second) << "twice in the table";
    EXPECT_FALSE(row.kana.empty());
    EXPECT_EQ(testing::KanjiBeyondFirstGrade(row.kana), "");
    // Anything else is a mark the text has itself, or a space between
    // phrases.
    const std::u32string text = reading::ToU32(row.text);
    for (char32_t c : reading::ToU32(row.kana)) {
      if (IsKana(c) || testing::FirstGradeKanji().count(c) || c == U' ' ||
          c == U'　') {
        continue;
      }
      EXPECT_NE(text.find(c), std::u32string::npos)
          << "not in the text: " << reading::ToU8(c);
    }
    // A form read aloud says what the text says: nothing is left out but
    // kanji turned into kana.
    EXPECT_EQ(row.text.find('\r') == std::string::npos,
              row.kana.find('\r') == std::string::npos);
  }
}

TEST(KanaTexts, WholeTextsFirstThenPiecesAndWhatIsUnknownStays) {
  struct {
    const char* text;
    const char* kana;
  } kCases[] = {
      {"しりとりのルールを決める", "しりとりの ルールを きめる"},
      {"言葉（漢字）", "ことば（かんじ）"},
      // Put together from a name and pieces the table knows.
      {"ぽりんが先に言うね....", "ぽりんが 先に いうね...."},
      {"30回までのうち、2回目", "30かいまでの うち、2かいめ"},
      {"たろうの負け(;_;)", "たろうの まけ(;_;)"},
      // A word the table does not know stays as it is stored.
      {"ヒントだよ：独楽（こま）", "ヒントだよ：独楽（こま）"},
      {"猫", "猫"},
      {"", ""},
      // Bytes that are no characters are kept, not lost.
      {"\xFF言葉", "\xFFことば"},
      // A path names a real file: the note's file was shown as
      // はいく ノート.txt, a file that is not there.
      {"ノートのファイル：/home/pam/俳句ノート.txt",
       "ノートのファイル：/home/pam/俳句ノート.txt"},
      {"データファイルを変更しました\r/home/言葉/PALODT.MDB",
       "データファイルを かえました\r/home/言葉/PALODT.MDB"},
      {"  /home/言葉 の 設定/PALODT.MDB", "  /home/言葉 の 設定/PALODT.MDB"},
      {"ファイルを作れません：/data/言葉.TXT（書き込みが許されていません）",
       "ファイルを つくれません：/data/言葉.TXT（かきこみが "
       "ゆるされていません）"},
      {"/data/言葉 はファイルではなく、フォルダーです\r言葉",
       "/data/言葉 は ファイルでは なく、フォルダーです\rことば"},
      // A slash inside a text begins no path.
      {"(^_^)/言葉", "(^_^)/ことば"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(KanaForm(c.text), c.kana) << c.text;
  }
}

}  // namespace
}  // namespace wadorimina::shell
