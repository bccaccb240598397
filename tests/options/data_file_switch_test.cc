// The switch to another data file: the old one stays open unless the new
// one opened.
#include "options/data_file_switch.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/settings.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace wadorimina::options {
namespace {

using testing::TempDataFile;
using testing::TempDir;

// Opens the old file in the slot and keeps a second one ready. Both hold the same key with
// different names, so reading ぼくの名前 through the slot tells which file is open.
class SwitchDataFileTest : public ::testing::Test {
 protected:
  SwitchDataFileTest() {
    old_file.store().AddSetting("ぼくの名前", std::string("ふるい"));
    old_file.Close();
    new_file.store().AddSetting("ぼくの名前", std::string("あたらしい"));
    new_file.Close();
    // An assertion that returns cannot stand in a constructor, so this one records a failure and
    // goes on.
    EXPECT_FALSE(store::OpenDataFile(slot, old_file.path()));
  }

  TempDataFile old_file;
  TempDataFile new_file;
  TempDir elsewhere;
  store::DataFileSlot slot;
};

TEST_F(SwitchDataFileTest, TakesTheChosenFile) {
  EXPECT_FALSE(SwitchDataFile(slot, new_file.path()));
  EXPECT_EQ(slot.DataFilePath, new_file.path());
  ASSERT_TRUE(slot.DataFile);
  EXPECT_EQ(slot.DataFile->path(), new_file.path());
  EXPECT_EQ(slot.DataFile->FindSetting("ぼくの名前"),
            std::optional<store::Text>(std::string("あたらしい")));
}

TEST_F(SwitchDataFileTest, TheSameFileAgainStaysUsable) {
  // Choosing the open file again must not leave the slot with a closed store; the update below
  // proves that it can still be written.
  EXPECT_FALSE(SwitchDataFile(slot, old_file.path()));
  ASSERT_TRUE(slot.DataFile);
  EXPECT_TRUE(slot.DataFile->UpdateSetting("ぼくの名前", std::string("また")));
}

TEST_F(SwitchDataFileTest, AFileThatDoesNotOpenKeepsTheOldOne) {
  const std::string missing = (elsewhere.path() / "NONE.MDB").string();
  const std::string text = (elsewhere.path() / "TEXT.MDB").string();
  std::ofstream(text) << "これはデータファイルではありません\n";
  const std::string bare = (elsewhere.path() / "BARE.MDB").string();
  {
    // A sound database with just one of the tables, so it passes as a database and fails on its
    // schema. The block closes it before the switch tries it.
    SQLite::Database db(bare, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE Ｔ環境 (キー TEXT PRIMARY KEY, 内容 TEXT)");
  }
  const std::string damaged = (elsewhere.path() / "DAMAGED.MDB").string();
  const std::string newer = (elsewhere.path() / "NEWER.MDB").string();
  for (const std::string& path : {damaged, newer}) {
    // Both start as complete data files. The reset closes each one, so the changes below are made
    // to files that no store has open.
    std::get<std::unique_ptr<store::Store>>(store::Store::Create(path)).reset();
  }
  // The words make the file long enough to have a page in the middle to overwrite, away from its
  // start.
  testing::AddManyWords(damaged, 3000);
  testing::OverwriteMiddlePage(damaged);
  // The temporary database is closed at the end of this statement. The file is otherwise intact,
  // so the version number alone must cause the refusal.
  SQLite::Database(newer, SQLite::OPEN_READWRITE)
      .exec("PRAGMA user_version = 99");
  const struct {
    const char* name;
    std::string path;
    store::OpenErrorKind kind;
  } kCases[] = {
      {"missing", missing, store::OpenErrorKind::kMissing},
      {"a folder", elsewhere.path().string(), store::OpenErrorKind::kFolder},
      {"not a database", text, store::OpenErrorKind::kNotDataFile},
      {"lacking tables", bare, store::OpenErrorKind::kSchema},
      {"damaged in the middle", damaged, store::OpenErrorKind::kDamaged},
      {"from a newer version", newer, store::OpenErrorKind::kNewer},
  };
  // The cases share one slot, so each also shows that the failures before it left the old file
  // open.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto error = SwitchDataFile(slot, c.path);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->path, c.path);
    // The path and the open store are checked apart, as a failed switch could change one and not
    // the other.
    EXPECT_EQ(slot.DataFilePath, old_file.path());
    ASSERT_TRUE(slot.DataFile);
    EXPECT_EQ(slot.DataFile->FindSetting("ぼくの名前"),
              std::optional<store::Text>(std::string("ふるい")));
  }
}

}  // namespace
}  // namespace wadorimina::options
