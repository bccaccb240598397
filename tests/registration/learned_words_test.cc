// Deleting learned words: all that were chosen, or none when the file fails.
#include "registration/learned_words.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "store/store_test_access.h"
#include "support/temp_data_file.h"

namespace wadorimina::registration {
namespace {

// Checks the confirmation text and the deletion behind it on a temporary data file.
// DeleteLearnedWords takes rows as LearnedWords returned them, newest first, and gives back
// nothing on success or a failure that can be put into words. A word already gone does not count
// as a failure, and a refused write must leave all the rows in place.
TEST(LearnedWordsTest, TheQuestionCountsTheChosenWords) {
  EXPECT_EQ(DeleteLearnedQuestion(1), "えらんだ１語を消してよいですか");
  EXPECT_EQ(DeleteLearnedQuestion(12), "えらんだ１２語を消してよいですか");
}

TEST(LearnedWordsTest, DeletesTheChosenAndOnlyThem) {
  testing::TempDataFile f;
  f.AddWord("いぬ", "いぬ");
  f.AddWord("アイス", "あいす");
  f.AddWord("あひる", "あひる");
  auto rows = f.store().LearnedWords();  // あひる, アイス, いぬ
  ASSERT_EQ(rows.size(), 3u);
  f.store().DeleteWord("いぬ", "いぬ");  // gone meanwhile: no failure
  EXPECT_FALSE(DeleteLearnedWords(f.store(), {rows[0], rows[2]}));
  rows = f.store().LearnedWords();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].word, "アイス");
}

TEST(LearnedWordsTest, AFileThatCannotBeWrittenKeepsEveryWord) {
  testing::TempDataFile f;
  f.AddWord("いぬ", "いぬ");
  f.AddWord("アイス", "あいす");
  const auto rows = f.store().LearnedWords();
  // SQLite now refuses changes on this connection while reads still work.
  store::StoreTestAccess::Database(f.store()).exec("PRAGMA query_only = 1");
  const auto failure = DeleteLearnedWords(f.store(), rows);
  ASSERT_TRUE(failure);
  EXPECT_FALSE(store::FailureReason(*failure).empty());
  store::StoreTestAccess::Database(f.store()).exec("PRAGMA query_only = 0");
  EXPECT_EQ(f.store().LearnedWords().size(), 2u);
}

}  // namespace
}  // namespace wadorimina::registration
