// The registration screen's entry without widgets: what a look-up shows,
// which words of a reading are listed, and what storing says.
#include "registration/entry.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store_test_access.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace wadorimina::registration {
namespace {

class EntryTest : public ::testing::Test {
 protected:
  EntryTest() {
    file_.AddWord("犬", "いぬ", "名詞");
    file_.AddWord("戌", "いぬ");
    file_.AddWord("猫", "ねこ", "名詞", "冬");
    file_.AddWord("秋", "あき");
  }
  store::Store& db() { return file_.store(); }

  testing::TempDataFile file_;
};

TEST_F(EntryTest, ALookUpShowsTheModeTheCountsAndTheStoredValues) {
  struct {
    const char* reading;
    const char* word;
    bool known;
    const char* mode;
    int chars, sounds;
    std::optional<std::string> part_of_speech, season_word;
  } kCases[] = {
      // A new pair counts its reading; the lists keep what they show.
      {"きゃべつ", "キャベツ", false, "新規登録", 4, 3, {}, {}},
      {"カード", "カード", false, "新規登録", 3, 3, {}, {}},
      // A known pair shows what is stored, a missing value as (なし).
      {"ねこ", "猫", true, "更新削除", 2, 2, "名詞", "冬"},
      {"いぬ", "戌", true, "更新削除", 2, 2, "(なし)", "(なし)"},
      // The pair is the key: another writing of a known reading is new.
      {"いぬ", "狗", false, "新規登録", 2, 2, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.reading) + " " + c.word);
    const EntryView view = DecideEntry(db(), c.reading, c.word);
    EXPECT_EQ(view.known, c.known);
    EXPECT_EQ(view.mode, c.mode);
    EXPECT_EQ(view.chars, c.chars);
    EXPECT_EQ(view.sounds, c.sounds);
    EXPECT_EQ(view.part_of_speech, c.part_of_speech);
    EXPECT_EQ(view.season_word, c.season_word);
  }
}

TEST_F(EntryTest, TheSameReadingListHoldsOtherWritingsOnly) {
  struct {
    const char* reading;
    const char* word;
    std::vector<std::string> listed;  // writings, in order; none hides
  } kCases[] = {
      {"うま", "馬", {}},            // a new reading
      {"ねこ", "猫", {}},            // stored only as typed
      {"ねこ", "ネコ", {"猫"}},      // stored once, another writing
      {"いぬ", "犬", {"戌", "犬"}},  // the typed writing and another
      {"いぬ", "狗", {"戌", "犬"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.reading) + " " + c.word);
    std::vector<std::string> listed;
    for (const store::WordRow& row : SameReadingRows(db(), c.word, c.reading)) {
      EXPECT_EQ(row.reading, c.reading);
      listed.push_back(row.word);
    }
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(EntryTest, StoringSaysNothingOrWhyNot) {
  const std::string too_long(51 * 3, 'x');
  struct {
    std::string word, reading, part_of_speech, season_word;
    std::optional<std::string> message;
  } kCases[] = {
      {"馬", "うま", "名詞", "(なし)", std::nullopt},
      {"猫", "ねこ", "(なし)", "春", std::nullopt},  // a known pair changes
      {too_long, "いぬ", "", "",
       "登録できませんでした\r読みと言葉は50文字まで、品詞は20文字まで、"
       "季語は10文字までです"},
      {"犬", "い\"ぬ", "", "", "登録できませんでした\r読みに \" があります"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reading);
    EXPECT_EQ(
        SaveEntry(db(), c.word, c.reading, c.part_of_speech, c.season_word),
        c.message);
  }
  const std::optional<store::WordRow> cat = db().FindWord("ねこ", "猫");
  ASSERT_TRUE(cat);
  EXPECT_FALSE(cat->part_of_speech);
  EXPECT_EQ(cat->season_word, "春");
}

TEST_F(EntryTest, DeletingAndClearing) {
  EXPECT_EQ(DeleteEntry(db(), "いぬ", "犬"), std::nullopt);
  EXPECT_FALSE(db().FindWord("いぬ", "犬"));
  // A pair no longer stored deletes nothing and says nothing.
  EXPECT_EQ(DeleteEntry(db(), "いぬ", "犬"), std::nullopt);
  EXPECT_EQ(ClearWords(db()), "クリアしました");
  EXPECT_EQ(db().CountWords(), 0);
}

TEST_F(EntryTest, ADeleteOrClearThatTheFileRefusesSaysWhyAndKeepsTheWords) {
  store::StoreTestAccess::Database(db()).setBusyTimeout(50);
  const std::string before = testing::TableDump(file_.path());
  std::optional<std::string> deleted;
  std::string cleared;
  {
    testing::WriteLock lock(file_.path());
    deleted = DeleteEntry(db(), "いぬ", "犬");
    cleared = ClearWords(db());
  }
  for (const auto& [message, what] :
       {std::pair{deleted.value_or(""), "削除できませんでした。"},
        std::pair{cleared, "クリアできませんでした。"}}) {
    EXPECT_EQ(message.rfind(std::string(what) + "\r" + file_.path() + "\r", 0),
              0u)
        << message;
    EXPECT_NE(message.find("ほかのプログラムが使っています"), std::string::npos)
        << message;
  }
  EXPECT_EQ(testing::TableDump(file_.path()), before);
}

}  // namespace
}  // namespace wadorimina::registration
