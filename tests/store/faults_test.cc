// The data file under faults: files that must be refused at the door, a file
// that breaks while open, and settings under a lock or on a full disk.
#include "support/faults.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "store/settings.h"
#include "store/store.h"
#include "store/store_test_access.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDataFile;
using testing::TempDir;

// A data file of a few thousand words, closed, at dir/PALODT.MDB.
std::string MakeFile(const fs::path& dir) {
  const std::string path = (dir / "PALODT.MDB").string();
  // Create's store is closed at once by reset, so AddManyWords gets the path with no other
  // connection on it. Should Create fail, std::get throws and the test stops here.
  std::get<std::unique_ptr<Store>>(Store::Create(path)).reset();
  testing::AddManyWords(path, 3000);
  return path;
}

TEST(StoreOpenRefuses, WhatIsNoUsableDataFileAndLeavesItAsItWas) {
  // Each make function gets a sound, closed file of its own and turns it into something Open must
  // refuse with the given kind; reason is a piece of the Japanese message the user has to see.
  const struct {
    const char* name;
    std::function<void(const fs::path& file)> make;
    OpenErrorKind kind;
    const char* reason;
  } kCases[] = {
      {"a page overwritten in the middle",
       [](const fs::path& file) { testing::OverwriteMiddlePage(file); },
       OpenErrorKind::kDamaged, "こわれています"},
      {"a file of a newer version",
       [](const fs::path& file) {
         SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
         // One above the current version is the smallest number that counts as newer.
         db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
       },
       OpenErrorKind::kNewer, "新しい版のプログラム"},
      {"a folder",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       OpenErrorKind::kFolder, "フォルダー"},
      {"a symbolic link loop",
       [](const fs::path& file) {
         fs::remove(file);
         // The file points to B.MDB and B.MDB points back to the file, so following either never
         // ends at a real file.
         fs::create_symlink(file.parent_path() / "B.MDB", file);
         fs::create_symlink(file, file.parent_path() / "B.MDB");
       },
       OpenErrorKind::kLinkLoop, "シンボリックリンクが輪"},
      {"a pipe",
       [](const fs::path& file) {
         fs::remove(file);
         // Nothing ever writes to this pipe, so a plain open for reading would block and the test
         // would hang.
         mkfifo(file.c_str(), 0600);
       },
       OpenErrorKind::kNotRegular, "ふつうのファイルではありません"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = MakeFile(dir.path());
    c.make(path);
    // symlink_status looks at the link itself; following the loop would throw. The bytes are
    // compared for the damaged and the newer file, as the other three cases have no regular file
    // to read.
    const bool regular = fs::is_regular_file(fs::symlink_status(path));
    const std::string before = regular ? testing::FileBytes(path) : "";
    auto opened = Store::Open(path);
    ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
    const OpenError& error = std::get<OpenError>(opened);
    EXPECT_EQ(error.kind, c.kind);
    const std::string message = OpenErrorMessage(error);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    // SQLite's own English words never reach the user.
    EXPECT_EQ(message.find("database"), std::string::npos) << message;
    if (regular) {
      EXPECT_EQ(testing::FileBytes(path), before);
      // A leftover -wal file would show that the refused file had been opened in earnest.
      EXPECT_FALSE(fs::exists(path + "-wal"));
    }
  }
}

TEST(StoreOpenRefuses, AFolderThatTakesNoJournalSaysSo) {
  TempDir dir;
  const std::string path = MakeFile(dir.path());
  const std::string before = testing::FileBytes(path);
  // Immutable stops even the superuser; where chattr cannot, skip.
  const std::string folder = dir.path().string();
  // An immutable folder lets no file be created in it, so SQLite cannot put its journal beside the
  // data file, while the data file itself stays readable.
  if (std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "chattr +i is not available here";
  }
  auto opened = Store::Open(path);
  // Lifted before the first assertion: a failed ASSERT returns at once, and the temporary folder
  // could not then be removed.
  std::system(("chattr -i '" + folder + "'").c_str());
  ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
  const OpenError& error = std::get<OpenError>(opened);
  // Either kind will do. What counts is that the message below does not tell the user that the
  // file was not found, since it is there.
  EXPECT_TRUE(error.kind == OpenErrorKind::kCannotOpen ||
              error.kind == OpenErrorKind::kReadOnly);
  const std::string message = OpenErrorMessage(error);
  EXPECT_EQ(message.find("見つかりません"), std::string::npos) << message;
  EXPECT_EQ(message.find("database"), std::string::npos) << message;
  EXPECT_EQ(testing::FileBytes(path), before);
}

TEST(StoreVersion, NewFilesCarryItAndFilesWithoutOneStillOpen) {
  TempDir dir;
  const std::string path = MakeFile(dir.path());
  {
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
    // 0 is what SQLite reports for a file whose version was never set, so this makes the file look
    // like one without a version. The block closes the connection before Open.
    db.exec("PRAGMA user_version = 0");
  }
  auto opened = Store::Open(path);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Store>>(opened));
  EXPECT_EQ(std::get<std::unique_ptr<Store>>(opened)->CountWords(), 3000);
}

TEST(StoreDamage, AFileFoundDamagedWhileOpenIsNeverWrittenAgain) {
  TempDataFile f;
  f.store().AddSetting("ぼくの名前", std::string("ろぼ"));
  // Nothing on the disk is broken here: handing Classify a corruption error is enough to mark the
  // store as damaged. The reads below can therefore still succeed.
  f.store().Classify(SQLite::Exception("broken page", SQLITE_CORRUPT));
  EXPECT_TRUE(f.store().damaged());

  // The refusal shows in two ways: UpdateSetting throws, while AddHistory returns false and leaves
  // the reason in last_failure.
  EXPECT_THROW(f.store().UpdateSetting("ぼくの名前", std::string("ぽりん")),
               SQLite::Exception);
  EXPECT_FALSE(f.store().AddHistory("橋", "はし", 1, "ぱむ"));
  EXPECT_EQ(f.store().last_failure().kind, FailureKind::kDamaged);
  // Reading goes on after the damage, and shows the value from before it: the refused update left
  // no trace.
  EXPECT_EQ(f.store().FindSetting("ぼくの名前"),
            std::optional<Text>(std::string("ろぼ")));
  EXPECT_TRUE(f.store().History().empty());
}

// Until a large file's check has ended, without waiting for it.
void AwaitCheckEnd(Store& s) {
  // Returns at once if no check is under way. It asks without blocking the check, so it can be
  // used before a write to make sure that the write comes after the end.
  while (s.DamageCheckUnderWay()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A large file opens before its check ends; a write after the check has
// found it damaged fails, and the file is never written. (Writes that meet
// the check under way: held_writes_test.cc.)
TEST(StoreDamage, ALargeFileIsCheckedWhileItIsUsed) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "sound");
    TempDir dir;
    const std::string path = MakeFile(dir.path());
    if (damaged) testing::OverwriteMiddlePage(path);
    // Taken after the damage was done, so for the damaged file these are the broken bytes, which
    // must stay just as they are.
    const std::string before = testing::FileBytes(path);
    // With the limit at 0 pages even this small file counts as large. Open therefore succeeds on
    // the damaged file too, where the same damage under the default options is refused with
    // kDamaged.
    auto opened = Store::Open(path, OpenOptions{.background_check_pages = 0});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Store>>(opened));
    std::unique_ptr<Store> s =
        std::move(std::get<std::unique_ptr<Store>>(opened));
    AwaitCheckEnd(*s);
    EXPECT_EQ(s->PutWord("稲", "いね", std::string("名詞"), std::nullopt, 2, 2),
              damaged ? WriteResult::kFailed : WriteResult::kAdded);
    EXPECT_EQ(s->Checked(), !damaged);
    EXPECT_EQ(s->damaged(), damaged);
    if (damaged) {
      EXPECT_EQ(s->last_failure().kind, FailureKind::kDamaged);
      // Settings are refused like words: Transact reports by its result that the write inside it
      // did not go through.
      EXPECT_FALSE(s->Transact(
          [&] { s->AddSetting("ぼくの名前", std::string("ろぼ")); }));
      // Closing comes before the comparison because SQLite may still write then, when it moves the
      // WAL into the file.
      s.reset();
      EXPECT_EQ(testing::FileBytes(path), before);
    }
  }
}

// A program may leave a large file's check and index build until its first
// screen is up: the check still comes before the first write, and the
// words written meanwhile are in the index built after.
TEST(StoreDamage, ALargeFileWhoseBackgroundWaitsIsStillCheckedFirst) {
  // Sound and damaged files, each with the write before and after StartBackground, since the check
  // must come first in either order.
  const struct {
    const char* name;
    bool damaged;
    bool write_first;  // before StartBackground
  } kCases[] = {
      {"sound, written before the start", false, true},
      {"sound, started before the write", false, false},
      {"damaged, written before the start", true, true},
      {"damaged, started before the write", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = MakeFile(dir.path());
    if (c.damaged) testing::OverwriteMiddlePage(path);
    const std::string before = testing::FileBytes(path);
    // Open leaves the check unstarted here, so nothing has looked at the pages until
    // StartBackground is called or a write needs the answer.
    auto opened = Store::Open(path, OpenOptions{.background_check_pages = 0,
                                                .start_background = false});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Store>>(opened));
    std::unique_ptr<Store> s =
        std::move(std::get<std::unique_ptr<Store>>(opened));
    EXPECT_TRUE(s->DamageCheckUnderWay()) << "waiting counts as under way";
    // Even for the damaged file there is nothing to report yet, as its check has not begun.
    EXPECT_FALSE(s->TakeDamageFound());
    if (!c.write_first) s->StartBackground();
    // Held until the check has ended, or refused once it found damage.
    s->PutWord("稲", "いね", std::string("名詞"), std::nullopt, 2, 2);
    // In this order the word was put before the start, so the index has to take in a word that was
    // already waiting or stored.
    if (c.write_first) s->StartBackground();
    // Asked without AwaitCheckEnd, so the answer has to be the final one already; the next line
    // then expects no check to be left under way.
    EXPECT_EQ(s->Checked(), !c.damaged);
    EXPECT_FALSE(s->DamageCheckUnderWay());
    if (c.damaged) {
      s.reset();
      EXPECT_EQ(testing::FileBytes(path), before);
      continue;
    }
    EXPECT_EQ(s->WordsWithReading("いね").size(), 1u);
    // The index against the table itself.
    const ShiritoriFilter filter{.head = "い"};
    // One count comes from the index and the other from a query on the table, so a word missing
    // from the index, or held twice, makes them differ.
    EXPECT_EQ(s->CountShiritoriWords(filter),
              static_cast<std::int64_t>(s->ShiritoriWordsBySql(filter).size()));
    // いね begins with い, so at least the word just written must match; two equal counts of 0 would
    // prove nothing.
    EXPECT_GT(s->CountShiritoriWords(filter), 0);
  }
}

// A large file that another tool left without WAL keeps its journal mode,
// and every byte, until its check has found it sound.
TEST(StoreDamage, ALargeFileWithoutWalIsSwitchedOnlyOnceFoundSound) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "sound");
    TempDir dir;
    const std::string path = MakeFile(dir.path());
    {
      SQLite::Database db(path, SQLite::OPEN_READWRITE);
      // SQLite records WAL mode in the file's header, so the switch out of it outlasts this
      // connection, and the switch back is itself a write to the file.
      db.exec("PRAGMA journal_mode = DELETE");
    }
    if (damaged) testing::OverwriteMiddlePage(path);
    const std::string before = testing::FileBytes(path);
    auto opened = Store::Open(path, OpenOptions{.background_check_pages = 0});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Store>>(opened));
    std::unique_ptr<Store> s =
        std::move(std::get<std::unique_ptr<Store>>(opened));
    AwaitCheckEnd(*s);
    // Holds for the sound file too: the end of the check alone does not switch the mode, and it is
    // the PutWord below that brings the switch.
    EXPECT_EQ(testing::FileBytes(path), before);
    EXPECT_EQ(s->PutWord("稲", "いね", std::string("名詞"), std::nullopt, 2, 2),
              damaged ? WriteResult::kFailed : WriteResult::kAdded);
    // The sound file took the word and is now in WAL mode. The damaged one refused it and must
    // still say delete, as a switch would have changed its header.
    EXPECT_EQ(StoreTestAccess::Database(*s)
                  .execAndGet("PRAGMA journal_mode")
                  .getString(),
              damaged ? "delete" : "wal");
    s.reset();
    if (damaged) {
      EXPECT_EQ(testing::FileBytes(path), before);
      EXPECT_FALSE(fs::exists(path + "-wal"));
    }
  }
}

TEST(FailureMessage, NamesWhatTheFileAndTheReasonInJapanese) {
  const struct {
    int code;
    FailureKind kind;
    const char* reason;
  } kCases[] = {
      {SQLITE_BUSY, FailureKind::kBusy, "ほかのプログラムが使っています"},
      {SQLITE_FULL, FailureKind::kFull, "ディスクがいっぱいです"},
      {SQLITE_READONLY, FailureKind::kReadOnly, "読み取り専用"},
      {SQLITE_CORRUPT, FailureKind::kDamaged, "こわれています"},
      {SQLITE_IOERR_WRITE, FailureKind::kDiskError, "ディスクの読み書き"},
      {SQLITE_NOMEM, FailureKind::kMemory, "メモリが足りません"},
      {SQLITE_IOERR_NOMEM, FailureKind::kMemory, "メモリが足りません"},
      {SQLITE_MISUSE, FailureKind::kOther, "番号 21"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    // SQLite's extended codes keep the primary code in the low byte. SQLITE_IOERR_WRITE is 778 and
    // SQLITE_IOERR_NOMEM is 3082, and both give 10 there, so the low byte alone would call the
    // second a disk error instead of a lack of memory.
    const Failure failure = FailureOf(SQLite::Exception("english", c.code));
    EXPECT_EQ(failure.kind, c.kind);
    const std::string message = FailureMessage("設定を保存できませんでした。",
                                               "/d/PALODT.MDB", failure);
    // rfind from position 0 can match at the very start only, so this tests a prefix: what failed,
    // then the file, then the reason, parted by carriage returns.
    EXPECT_EQ(message.rfind("設定を保存できませんでした。\r/d/PALODT.MDB\r", 0),
              0u)
        << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.find("english"), std::string::npos);
  }
}

// Starts each test from a file whose settings differ from the defaults, so that a default written
// over a stored value shows up.
class SettingsUnderFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings s;
    // Loaded first, so that saving changes the four fields set below and hands the others back as
    // the file had them.
    LoadSettings(f_.store(), s);
    s.MyName = "ろぼ";
    s.NounOnly = true;
    s.LastControl = "1";
    s.StartForm = "しりとり";
    ASSERT_FALSE(SaveSettings(f_.store(), s));
    // Brings back the rows that the empty haiku settings lost.
    ASSERT_FALSE(LoadSettings(f_.store(), s));
    // Taken after the second load, because that load may itself add rows; a dump from before it
    // would differ without any fault.
    before_ = testing::TableDump(f_.path());
  }

  TempDataFile f_;
  std::string before_;
};

TEST_F(SettingsUnderFaults, RowsThatCouldNotBeReadAreNeverWrittenBack) {
  // A rollback journal, so that another program's write lock stops reads.
  store::StoreTestAccess::Database(f_.store())
      .exec("PRAGMA journal_mode = DELETE");
  // Waits 50 milliseconds for a lock before giving up, so the busy error comes quickly.
  store::StoreTestAccess::Database(f_.store()).setBusyTimeout(50);
  Settings s;
  std::optional<Failure> failure;
  {
    // The lock lasts for this block alone: the load meets it, and the save further down finds the
    // file free again.
    testing::WriteLock lock(f_.path());
    failure = LoadSettings(f_.store(), s);
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kBusy);
  EXPECT_EQ(s.MyName, "ぽりん") << "a name is never blank";
  // not_read marks the rows whose fields hold a stand-by value instead of the stored one, which is
  // how a later save can tell them apart.
  EXPECT_TRUE(s.not_read[15]);

  // Shut-down saves what it has: the rows keep what they held.
  s.LastControl = "4";
  // The save succeeds but passes over rows that were not read and whose fields have not changed
  // since. MyName is ぽりん in memory, yet the file keeps ろぼ, while LastControl went from its loaded
  // value to 4 and is written.
  EXPECT_FALSE(SaveSettings(f_.store(), s));
  Settings again;
  EXPECT_FALSE(LoadSettings(f_.store(), again));
  EXPECT_EQ(again.MyName, "ろぼ");
  EXPECT_TRUE(again.NounOnly);
  EXPECT_EQ(again.StartForm, "しりとり");
  EXPECT_EQ(again.LastControl, "4") << "a field changed since is saved";
}

TEST_F(SettingsUnderFaults, MissingRowsThatCannotBeAddedTakeTheirDefaults) {
  f_.store().DeleteSetting("開始時画面");
  // Gives the missing row a default to fall back on, different from the しりとり that SetUp had
  // stored, so the test can see which one was used.
  f_.store().PutDefaultSetting("開始時画面", std::string("メニュー"));
  store::StoreTestAccess::Database(f_.store()).setBusyTimeout(50);
  const std::string without = testing::TableDump(f_.path());
  Settings s;
  {
    testing::WriteLock lock(f_.path());
    // In WAL mode a writer does not stop readers, so the load reads every row that is there.
    // Adding the missing row does fail, but that is not reported as a failed load.
    EXPECT_FALSE(LoadSettings(f_.store(), s));
    EXPECT_EQ(s.MyName, "ろぼ");
    EXPECT_EQ(s.StartForm, "メニュー");
    EXPECT_EQ(testing::TableDump(f_.path()), without);
    // A save while the lock lasts owes the row too, and says it failed.
    s.StartForm = "しりとり";
    // Unlike the load, the save must report the lock, since the user's choice has not reached the
    // file.
    const std::optional<Failure> failure = SaveSettings(f_.store(), s);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, FailureKind::kBusy);
    EXPECT_EQ(testing::TableDump(f_.path()), without);
  }
  // Once the lock is gone the save adds the row it owed.
  EXPECT_FALSE(SaveSettings(f_.store(), s));
  EXPECT_EQ(f_.store().FindSetting("開始時画面"),
            std::optional<Text>(std::string("しりとり")));
}

TEST_F(SettingsUnderFaults, ASaveOnAFullDiskChangesNothing) {
  testing::FillTheDisk(store::StoreTestAccess::Database(f_.store()));
  Settings s;
  // Loading works on a full disk because SetUp has already brought back the missing rows, so there
  // is nothing to add.
  ASSERT_FALSE(LoadSettings(f_.store(), s));
  s.MyName = std::string(9000, 'a');  // needs pages of its own
  // This short name might well fit into a page the file already has. If the settings were saved
  // one by one, it could get through while the long name failed.
  s.YourName = "はな";
  const std::optional<Failure> failure = SaveSettings(f_.store(), s);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kFull);
  // The whole dump matches the one from SetUp, so the failed save took back everything, the fields
  // that would have fitted included.
  EXPECT_EQ(testing::TableDump(f_.path()), before_);
}

}  // namespace
}  // namespace wadorimina::store
