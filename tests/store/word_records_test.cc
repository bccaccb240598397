/*
 * Checks what SaveWord puts into a row, how the converters between null and the "(なし)" text treat
 * missing values, and how many rows CountRecords finds for a filter. Each test that stores rows
 * works on a TempDataFile of its own, so no rows carry over between them. Rows go in through
 * SaveWord or the fixture's AddWord and are read back through the store.
 */
#include "store/word_records.h"

#include <gtest/gtest.h>

#include <set>

#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

TEST(SaveWord, CountsComeFromTheReading) {
  struct {
    const char* word;
    const char* reading;
    int chars;
    int sounds;
  } kCases[] = {
      {"キャベツ", "きゃべつ", 4, 3},
      {"学校", "がっこう", 4, 4},
      {"ヴァイオリン", "う゛ぁいおりん", 7, 6},
  };
  TempDataFile f;
  // The counts follow the reading, not the word: 学校 has two characters but is stored with 4, from
  // がっこう. Small ゃ adds no sound, so きゃべつ is 4 characters and 3 sounds, while small っ counts as
  // one.
  for (const auto& c : kCases) {
    SaveWord(f.store(), c.word, c.reading, std::nullopt, std::nullopt);
    const auto row = f.store().FindWord(c.reading, c.word);
    ASSERT_TRUE(row) << c.word;
    EXPECT_EQ(row->chars, c.chars) << c.word;
    EXPECT_EQ(row->sounds, c.sounds) << c.word;
  }
}

TEST(SaveWord, NoneAndEmptyAreStoredAsNull) {
  TempDataFile f;
  SaveWord(f.store(), "犬", "いぬ", std::string("(なし)"), std::string(""));
  const auto row = f.store().FindWord("いぬ", "犬");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->part_of_speech, std::nullopt);
  EXPECT_EQ(row->season_word, std::nullopt);
  EXPECT_EQ(NullToNone(row->part_of_speech), "(なし)");
}

TEST(NoValueConverters, Table) {
  EXPECT_EQ(NullToNone(std::nullopt), "(なし)");
  EXPECT_EQ(NullToNone(std::string("名詞")), "名詞");
  EXPECT_EQ(NoneToNull(std::string("(なし)")), std::nullopt);
  EXPECT_EQ(NoneToNull(std::string("")), std::nullopt);
  EXPECT_EQ(NoneToNull(std::nullopt), std::nullopt);
  EXPECT_EQ(NoneToNull(std::string("いぬ")), "いぬ");
  EXPECT_EQ(BlankToNull(std::string("   ")), std::nullopt);
  EXPECT_EQ(BlankToNull(std::string("　　")), std::nullopt);  // U+3000
  EXPECT_EQ(BlankToNull(std::string("")), std::nullopt);
  EXPECT_EQ(BlankToNull(std::nullopt), std::nullopt);
  // Blanks decide only whether the value becomes null; a value with other text keeps its outer
  // blanks.
  EXPECT_EQ(BlankToNull(std::string(" いぬ ")), " いぬ ");
}

}  // namespace
}  // namespace wadorimina::store

namespace wadorimina::store {
namespace {

TEST(CountRecords, CountsTheRowsADrawChoosesFrom) {
  testing::TempDataFile f;
  ShiritoriFilter shiritori;
  shiritori.head = "い";
  HaikuFilter haiku{2, "(無視)", false};
  EXPECT_EQ(CountRecords(f.store(), shiritori), 0);
  EXPECT_EQ(CountRecords(f.store(), haiku), 0);
  for (const char* reading :
       {"いぬ", "いす", "いか", "いけ", "いと", "いし", "いえ"}) {
    f.AddWord(reading, reading);
  }
  f.AddWord("ねこ", "ねこ");
  // The head い matches seven readings. ねこ has two sounds as well, so the haiku filter, which
  // ignores the season, finds 8.
  EXPECT_EQ(CountRecords(f.store(), shiritori), 7);
  EXPECT_EQ(CountRecords(f.store(), haiku), 8);
  std::set<Kid> reached;
  // Positions run from 0 to the count minus one; seven different kids from seven positions show
  // that no row is drawn twice or missed.
  for (int k = 0; k < 7; ++k)
    reached.insert(*f.store().ShiritoriWordAt(shiritori, k));
  EXPECT_EQ(reached.size(), 7u);
}

}  // namespace
}  // namespace wadorimina::store
