// Ｔ絵 in new data files and in files made before it.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "store/store.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

bool HasPictureTable(const std::string& path) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  SQLite::Statement q(db, "SELECT 1 FROM sqlite_master WHERE name = 'Ｔ絵'");
  return q.executeStep();
}

// A data file as the program wrote it before pictures: no Ｔ絵.
void DropPictureTable(TempDataFile& f) {
  f.Close();
  SQLite::Database db(f.path(), SQLite::OPEN_READWRITE);
  db.exec("DROP TABLE Ｔ絵");
}

TEST(StorePictures, SetChangedAndClearedByReadingAndWriting) {
  TempDataFile f;
  Store& s = f.store();
  EXPECT_FALSE(s.FindPicture("いぬ", "犬"));
  EXPECT_TRUE(s.PutPicture("犬", "いぬ", "🐕"));
  EXPECT_TRUE(s.PutPicture("犬", "いぬ", "🐶"));
  EXPECT_EQ(s.FindPicture("いぬ", "犬"), "🐶");
  // Another writing of the reading is another word.
  EXPECT_FALSE(s.FindPicture("いぬ", "いぬ"));
  EXPECT_TRUE(s.PutPicture("犬", "いぬ", ""));
  EXPECT_FALSE(s.FindPicture("いぬ", "犬"));
  // A zero-width-joined sequence is one picture; a sentence is none.
  EXPECT_TRUE(s.PutPicture("しろくま", "しろくま", "🐻‍❄️"));
  EXPECT_FALSE(s.PutPicture("え", "え", std::string(kPictureWidth + 1, 'x')));
  EXPECT_EQ(s.last_failure().kind, FailureKind::kRefused);
}

TEST(StorePictures, CountsOnlyWordsOfTheWordTable) {
  TempDataFile f;
  f.AddWord("犬", "いぬ", "名詞");
  f.AddWord("いか", "いか");
  Store& s = f.store();
  s.PutPicture("犬", "いぬ", "🐕");
  // A picture waiting for a word that nobody has taught yet.
  s.PutPicture("わんちゃん", "わんちゃん", "🐶");
  EXPECT_EQ(s.CountWordsWithPictures(), 1);
  const auto words = s.WordsWithPictures();
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].row.word, "犬");
  EXPECT_EQ(words[0].row.part_of_speech, "名詞");
  EXPECT_EQ(words[0].picture, "🐕");
  f.AddWord("わんちゃん", "わんちゃん");
  EXPECT_EQ(s.CountWordsWithPictures(), 2);
}

TEST(StorePictures, AFileMadeBeforePicturesGetsTheTableEmptyWhenOpened) {
  TempDataFile f;
  f.AddWord("犬", "いぬ", "名詞");
  DropPictureTable(f);
  ASSERT_FALSE(HasPictureTable(f.path()));
  auto s = f.Reopen();
  ASSERT_TRUE(s);
  EXPECT_TRUE(HasPictureTable(f.path()));
  EXPECT_EQ(s->CountWordsWithPictures(), 0);
  EXPECT_TRUE(s->FindWord("いぬ", "犬"));
  EXPECT_TRUE(s->PutPicture("犬", "いぬ", "🐕"));
  EXPECT_EQ(s->FindPicture("いぬ", "犬"), "🐕");
}

TEST(StorePictures, ALargeOldFileGetsTheTableAfterItsDamageCheck) {
  TempDataFile f;
  f.AddWord("犬", "いぬ", "名詞");
  DropPictureTable(f);
  // Every file counts as large: checked beside the first draws, not before.
  auto s = f.Reopen({.background_check_pages = 1});
  ASSERT_TRUE(s);
  EXPECT_FALSE(HasPictureTable(f.path()));
  // Until then the words have no pictures, and nothing fails.
  EXPECT_FALSE(s->FindPicture("いぬ", "犬"));
  EXPECT_TRUE(s->WordsWithPictures().empty());
  EXPECT_EQ(s->CountWordsWithPictures(), 0);
  EXPECT_TRUE(s->PutPicture("犬", "いぬ", "🐕"));
  EXPECT_EQ(s->FindPicture("いぬ", "犬"), "🐕");
  // Held until the check has passed, if it is still under way.
  EXPECT_TRUE(s->Checked());
  EXPECT_TRUE(HasPictureTable(f.path()));
}

}  // namespace
}  // namespace wadorimina::store
