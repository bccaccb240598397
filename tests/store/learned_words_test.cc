// The learned-words list: the words without a part of speech, newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "store/word_records.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

std::vector<std::string> Words(Store& store) {
  std::vector<std::string> words;
  for (const WordRow& row : store.LearnedWords()) words.push_back(row.word);
  return words;
}

TEST(LearnedWords, NewestFirstAndOnlyWithoutAPartOfSpeech) {
  testing::TempDataFile f;
  Store& s = f.store();
  EXPECT_TRUE(s.LearnedWords().empty());
  f.AddWord("いぬ", "いぬ");                          // learned in a game
  f.AddWord("猫", "ねこ", Text("名詞"));              // registered
  f.AddWord("アイス", "あいす");                      // learned
  f.AddWord("雪", "ゆき", std::nullopt, Text("冬"));  // a season word only
  f.AddWord("あひる", "あひる");                      // learned last
  EXPECT_EQ(Words(s),
            (std::vector<std::string>{"あひる", "雪", "アイス", "いぬ"}));

  const std::vector<WordRow> rows = s.LearnedWords();
  EXPECT_EQ(rows[2].reading, "あいす");
  EXPECT_EQ(rows[2].sounds, 3);
  EXPECT_EQ(rows[1].season_word, Text("冬"));

  // Given a part of speech, a word leaves the list; changing a learned
  // word's season word keeps it where it was.
  SaveWord(s, "アイス", "あいす", Text("名詞"), std::nullopt);
  SaveWord(s, "いぬ", "いぬ", std::nullopt, Text("春"));
  EXPECT_EQ(Words(s), (std::vector<std::string>{"あひる", "雪", "いぬ"}));
  // A word deleted and learned again is the newest.
  s.DeleteWord("いぬ", "いぬ");
  f.AddWord("いぬ", "いぬ");
  EXPECT_EQ(Words(s), (std::vector<std::string>{"いぬ", "あひる", "雪"}));
}

}  // namespace
}  // namespace wadorimina::store
