// The one rule at the store's door: what the word table takes, a word-list
// file can carry.
#include "store/word_text.h"

#include <gtest/gtest.h>

#include <string>

#include "reading/cp932.h"
#include "reading/utf8.h"
#include "store/word_records.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

TEST(WordText, TheStoreTakesOnlyWhatAWordListFileCanCarry) {
  struct {
    const char* name;
    // These are std::string so that a case can hold a NUL: std::string("犬\0", 4) is the three
    // bytes of 犬 and the NUL, where a plain literal would end at 犬.
    std::string word, reading;
    Text part_of_speech, season_word;
    // Null means the text is accepted. When word and reading are both blank, as in the case of one
    // space, the reading is the column reported.
    std::optional<TextProblem> problem;
  } kCases[] = {
      {"ordinary word", "犬", "いぬ", "名詞", "春", std::nullopt},
      {"half-width kana and the wave dash", "ｶﾞﾑ～", "がむ", std::nullopt,
       std::nullopt, std::nullopt},
      {"blanks inside are fine", "アイス クリーム", "あいす　くりーむ",
       std::nullopt, std::nullopt, std::nullopt},
      {"blank part of speech is no word", "犬", "いぬ", "　", " ",
       std::nullopt},
      {"emoji", "🐶", "いぬ", std::nullopt, std::nullopt,
       TextProblem{"言葉", TextFault::kUnencodable}},
      {"kana outside Shift_JIS", "ゔ", "ゔ", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kUnencodable}},
      {"double quote", "犬", "い\"ぬ", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kQuote}},
      {"line feed", "犬\n", "いぬ", std::nullopt, std::nullopt,
       TextProblem{"言葉", TextFault::kControl}},
      {"carriage return", "犬", "いぬ\r", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kControl}},
      {"tab", "犬", "い\tぬ", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kControl}},
      {"NUL", std::string("犬\0", 4), "いぬ", std::nullopt, std::nullopt,
       TextProblem{"言葉", TextFault::kControl}},
      {"C1 control", "犬\xC2\x85", "いぬ", std::nullopt, std::nullopt,
       TextProblem{"言葉", TextFault::kControl}},
      {"ill-formed UTF-8", "犬", "\xC0\x80", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kUnencodable}},
      {"reading of one space", " ", " ", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kBlank}},
      {"word of one ideographic space", "　", "いぬ", std::nullopt,
       std::nullopt, TextProblem{"言葉", TextFault::kBlank}},
      {"empty reading", "犬", "", std::nullopt, std::nullopt,
       TextProblem{"読み", TextFault::kBlank}},
      {"quote in the part of speech", "犬", "いぬ", "名\"詞", std::nullopt,
       TextProblem{"品詞", TextFault::kQuote}},
      {"emoji as the season word", "犬", "いぬ", std::nullopt, "🌸",
       TextProblem{"季語", TextFault::kUnencodable}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new file for each case, so the row count at the end is exactly 0 or 1.
    testing::TempDataFile file;
    // SaveWord's result says kUnwritable without a reason, so the column and the fault are taken
    // from CheckWordText directly.
    const auto problem =
        CheckWordText(c.word, c.reading, c.part_of_speech, c.season_word);
    EXPECT_EQ(problem.has_value(), c.problem.has_value());
    if (problem && c.problem) {
      EXPECT_EQ(problem->column, c.problem->column);
      EXPECT_EQ(problem->fault, c.problem->fault);
    }
    const WriteResult result = SaveWord(file.store(), c.word, c.reading,
                                        c.part_of_speech, c.season_word);
    EXPECT_EQ(result,
              c.problem ? WriteResult::kUnwritable : WriteResult::kAdded);
    // A refused word must leave no row behind, whatever the result code says.
    EXPECT_EQ(file.store().CountWords(), c.problem ? 0 : 1);
  }
}

// The column name opens each message unchanged, and the fault picks the text after it.
TEST(WordText, ReasonsNameTheColumnAndTheFault) {
  EXPECT_EQ(TextProblemReason({"読み", TextFault::kBlank}),
            "読みが空白だけです");
  EXPECT_EQ(TextProblemReason({"言葉", TextFault::kQuote}),
            "言葉に \" があります");
  EXPECT_EQ(TextProblemReason({"品詞", TextFault::kControl}),
            "品詞に改行か制御文字があります");
  EXPECT_EQ(TextProblemReason({"季語", TextFault::kUnencodable}),
            "季語に Shift_JIS で書けない文字（絵文字など）があります");
}

// A known pair is changed through the same door.
TEST(WordText, AChangeIsRefusedLikeANewWord) {
  testing::TempDataFile file;
  ASSERT_EQ(SaveWord(file.store(), "犬", "いぬ", "名詞", std::nullopt),
            WriteResult::kAdded);
  // The pair exists already, so this would change its part of speech; the line feed makes the
  // store refuse it.
  EXPECT_EQ(SaveWord(file.store(), "犬", "いぬ", "名詞\n", std::nullopt),
            WriteResult::kUnwritable);
  // The old value must survive the refused change.
  EXPECT_EQ(file.store().FindWord("いぬ", "犬")->part_of_speech, Text("名詞"));
}

// The byte test for blanks says what trimming the decoded text would, for
// cut and overlong forms too.
TEST(WordText, BlankMeansWhatTrimmingSays) {
  // U+3000 is E3 80 80 in UTF-8, so the table has it cut to two bytes, followed by a stray 80, and
  // beside 、 (E3 80 81), which shares its first two bytes. C0 A0 and E0 80 A0 are overlong
  // spellings of the plain space, 20.
  const std::string kCases[] = {
      "",
      " ",
      "　",
      "  　 ",
      " a ",
      "\xE3\x80",
      "\xE3\x80 ",
      " \x80\x80",
      "\xE3\x80\x81",
      "\xC0\xA0",
      "\xE0\x80\xA0",
      std::string("\0", 1),
      "　犬　",
      "\xE3\x80\x80\x80",
      "\t",
  };
  for (const std::string& text : kCases) {
    SCOPED_TRACE(text);
    // No expected answers are listed: either answer passes as long as the two functions agree.
    EXPECT_EQ(IsBlank(text), TrimBlanks(text).empty());
  }
}

// Every character of the BMP, asked cold and again warm: the check's fast
// path must fault exactly what the conversion cannot carry or a field
// cannot hold.
TEST(WordText, EveryBmpCharacterChecksAsTheConversionSays) {
  // NUL is left to the table of cases above.
  for (char32_t c = 1; c < 0x10000; ++c) {
    // Surrogates are not characters and have no well-formed UTF-8.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string text = reading::ToU8(c);
    std::optional<TextFault> fault;
    // The quote and the control characters are sorted out before the conversion is asked, because
    // Shift_JIS can carry the ASCII ones and the conversion alone would not fault them.
    if (c == U'"') {
      fault = TextFault::kQuote;
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      fault = TextFault::kControl;
    } else if (!reading::Utf8ToCp932(text)) {
      fault = TextFault::kUnencodable;
    }
    for (int pass = 0; pass < 2; ++pass) {
      // The 犬 in front keeps a plain or ideographic space from making the word blank, which would
      // be a fault of its own.
      const std::string word = "犬" + text;
      // The character goes in as the part of speech too, yet the fault is expected under 言葉: the
      // word's fault is reported ahead of the one in 品詞.
      const auto problem = CheckWordText(word, "いぬ", text, std::nullopt);
      // Stops at the first wrong character instead of reporting thousands, and gives its code
      // point in hex.
      ASSERT_EQ(problem.has_value(), fault.has_value())
          << std::hex << unsigned(c);
      if (problem) {
        EXPECT_EQ(problem->column, "言葉");
        EXPECT_EQ(problem->fault, *fault);
      }
    }
  }
}

}  // namespace
}  // namespace wadorimina::store
