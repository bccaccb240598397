// The writes of a large file made while its damage check runs: they do not
// wait for it, the store reads them back at once, and they reach the file
// only once it is known sound. The check is held back by a gate, so that
// every write here meets it under way.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "store/store.h"
#include "store/store_test_access.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Gate = StoreTestAccess::DamageCheckGate;

enum class Journal { kWal, kDelete };

// A data file of a few thousand words, closed, at dir/PALODT.MDB.
std::string MakeFile(const fs::path& dir, Journal journal, bool damaged) {
  const std::string path = (dir / "PALODT.MDB").string();
  std::get<std::unique_ptr<Store>>(Store::Create(path)).reset();
  testing::AddManyWords(path, 3000);
  if (journal == Journal::kDelete) {
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode = DELETE");
  }
  if (damaged) testing::OverwriteMiddlePage(path);
  return path;
}

// Opened as a large file: its check runs beside it.
std::unique_ptr<Store> OpenLarge(const std::string& path) {
  auto opened = Store::Open(path, OpenOptions{.background_check_pages = 0});
  if (!std::holds_alternative<std::unique_ptr<Store>>(opened)) {
    throw std::runtime_error(OpenErrorMessage(std::get<OpenError>(opened)));
  }
  return std::move(std::get<std::unique_ptr<Store>>(opened));
}

// Opens the gate after a while from a thread of its own, or at once when
// it goes: a write that waited for the check instead of being held comes
// back then, with the check ended, and the test fails instead of hanging.
class GateOpener {
 public:
  GateOpener(Gate& gate, std::chrono::milliseconds after)
      : thread_([this, &gate, after] {
          std::unique_lock lock(mutex_);
          gone_.wait_for(lock, after, [this] { return going_; });
          gate.Open();
        }) {}
  ~GateOpener() {
    {
      std::lock_guard lock(mutex_);
      going_ = true;
    }
    gone_.notify_all();
    thread_.join();
  }
  GateOpener(const GateOpener&) = delete;
  GateOpener& operator=(const GateOpener&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable gone_;
  bool going_ = false;
  std::thread thread_;  // last: it uses the rest
};

constexpr auto kLongAfter = std::chrono::seconds(20);

bool HasWord(const std::string& path, const std::string& reading) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  SQLite::Statement q(db, "SELECT count(*) FROM Ｔ言葉 WHERE 読み = ?1");
  q.bind(1, reading);
  return q.executeStep() && q.getColumn(0).getInt() == 1;
}

TEST(HeldWrites, AreReadBackAtOnceAndReachOnlyAFileFoundSound) {
  for (const Journal journal : {Journal::kWal, Journal::kDelete}) {
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(journal == Journal::kWal ? "WAL" : "delete") +
                   (damaged ? ", damaged" : ", sound"));
      TempDir dir;
      const std::string path = MakeFile(dir.path(), journal, damaged);
      const std::string bytes = testing::FileBytes(path);
      const std::string rows = damaged ? "" : testing::TableDump(path);
      Gate gate;
      std::unique_ptr<Store> s = OpenLarge(path);
      {
        GateOpener opener(gate, kLongAfter);
        // What はじめ and a first game write, and a settings save.
        EXPECT_TRUE(s->ClearHistory());
        EXPECT_TRUE(s->AddHistory("橋", "はし", 1, "ぱむ"));
        EXPECT_EQ(s->PutWord("稲", "いね", std::nullopt, std::nullopt, 2, 2),
                  WriteResult::kAdded);
        EXPECT_TRUE(s->Transact(
            [&] { s->AddSetting("ぼくの名前", std::string("ろぼ")); }));
        EXPECT_TRUE(s->AddGameRecord({"2026-12-20 10:00:00", true, 3, {}}));
        // A body that fails takes only its own writes back.
        EXPECT_FALSE(s->Transact([&] {
          s->AddSetting("あなたの名前", std::string("ぱむ"));
          throw 1;
        }));
        EXPECT_TRUE(s->DamageCheckUnderWay()) << "a write waited for it";
        EXPECT_TRUE(s->HoldsWrites());

        ASSERT_EQ(s->History().size(), 1u);
        EXPECT_EQ(s->History()[0].word, "橋");
        // The words' pages are where the damage is.
        if (!damaged) {
          ASSERT_EQ(s->LearnedWords().size(), 1u);
          EXPECT_EQ(s->LearnedWords()[0].reading, "いね");
        }
        EXPECT_EQ(s->FindSetting("ぼくの名前"),
                  std::optional<Text>(std::string("ろぼ")));
        EXPECT_FALSE(s->FindSetting("あなたの名前"));
        EXPECT_EQ(s->GameRecords().size(), 1u);

        EXPECT_EQ(testing::FileBytes(path), bytes);
        if (!damaged) EXPECT_EQ(testing::TableDump(path), rows);
        gate.Open();
      }
      EXPECT_EQ(s->Checked(), !damaged);
      EXPECT_FALSE(s->HoldsWrites());
      EXPECT_FALSE(s->TakeHeldWritesLost());
      if (damaged) {
        EXPECT_TRUE(s->History().empty());
        EXPECT_FALSE(s->FindSetting("ぼくの名前"));
        s.reset();
        EXPECT_EQ(testing::FileBytes(path), bytes);
        EXPECT_FALSE(fs::exists(path + "-journal"));
        if (journal == Journal::kDelete)
          EXPECT_FALSE(fs::exists(path + "-wal"));
      } else {
        EXPECT_TRUE(HasWord(path, "いね"));
        EXPECT_EQ(StoreTestAccess::Database(*s)
                      .execAndGet("PRAGMA journal_mode")
                      .getString(),
                  "wal");
        s.reset();
        auto again = OpenLarge(path);
        EXPECT_EQ(again->History().size(), 1u);
        EXPECT_EQ(again->GameRecords().size(), 1u);
        EXPECT_EQ(again->FindSetting("ぼくの名前"),
                  std::optional<Text>(std::string("ろぼ")));
      }
    }
  }
}

// Closing while the check runs waits for its word: a sound file keeps what
// was written, a damaged one every byte.
TEST(HeldWrites, ClosingWhileTheCheckRunsWaitsForIt) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "sound");
    TempDir dir;
    const std::string path = MakeFile(dir.path(), Journal::kDelete, damaged);
    const std::string bytes = testing::FileBytes(path);
    Gate gate;
    std::unique_ptr<Store> s = OpenLarge(path);
    EXPECT_EQ(s->PutWord("稲", "いね", std::nullopt, std::nullopt, 2, 2),
              WriteResult::kAdded);
    {
      GateOpener opener(gate, std::chrono::milliseconds(50));
      s.reset();
    }
    if (damaged) {
      EXPECT_EQ(testing::FileBytes(path), bytes);
      EXPECT_FALSE(fs::exists(path + "-journal"));
      EXPECT_FALSE(fs::exists(path + "-wal"));
    } else {
      EXPECT_TRUE(HasWord(path, "いね"));
    }
  }
}

// Another program's lock fails the write that meets it and undoes nothing.
// A full disk fails its write too; SQLite then undoes the whole held
// transaction, which is said once, as the writes the file could not take.
TEST(HeldWrites, ALockOrAFullDiskFailsTheWriteThatMeetsIt) {
  TempDir dir;
  const std::string path = MakeFile(dir.path(), Journal::kWal, false);
  Gate gate;
  std::unique_ptr<Store> s = OpenLarge(path);
  {
    testing::WriteLock lock(path);
    EXPECT_FALSE(s->AddHistory("橋", "はし", 1, "ぱむ"));
    EXPECT_EQ(s->last_failure().kind, FailureKind::kBusy);
  }
  EXPECT_FALSE(s->TakeHeldWritesLost());
  EXPECT_TRUE(s->AddHistory("橋", "はし", 1, "ぱむ"));
  EXPECT_EQ(s->History().size(), 1u);
  testing::FillTheDisk(StoreTestAccess::Database(*s));
  WriteResult put = WriteResult::kAdded;
  for (int i = 0; i < 5000 && put != WriteResult::kFailed; ++i) {
    const std::string n = std::to_string(i);
    put = s->PutWord("長" + n, "ながいながいながいながいながいながい" + n,
                     std::nullopt, std::nullopt, 2, 2);
  }
  EXPECT_EQ(put, WriteResult::kFailed);
  EXPECT_EQ(s->last_failure().kind, FailureKind::kFull);
  const std::optional<Failure> lost = s->TakeHeldWritesLost();
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->kind, FailureKind::kFull);
  EXPECT_TRUE(s->History().empty());
  gate.Open();
  EXPECT_TRUE(s->Checked());
  EXPECT_FALSE(s->TakeHeldWritesLost());
  s.reset();
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Ｔしりとり今回").getInt(), 0);
}

// A file without WAL commits in its own journal, which another program's
// reader can keep from it: the writes are then lost, and said so once.
TEST(HeldWrites, ACommitTheFileRefusesIsToldOnce) {
  TempDir dir;
  const std::string path = MakeFile(dir.path(), Journal::kDelete, false);
  Gate gate;
  std::unique_ptr<Store> s = OpenLarge(path);
  ASSERT_EQ(s->PutWord("稲", "いね", std::nullopt, std::nullopt, 2, 2),
            WriteResult::kAdded);
  {
    SQLite::Database reader(path, SQLite::OPEN_READONLY);
    reader.exec("BEGIN");
    reader.execAndGet("SELECT count(*) FROM Ｔ言葉");
    gate.Open();
    EXPECT_TRUE(s->Checked());
  }
  const std::optional<Failure> lost = s->TakeHeldWritesLost();
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->kind, FailureKind::kBusy);
  EXPECT_FALSE(s->TakeHeldWritesLost());
  EXPECT_FALSE(s->FindWord("いね", "稲"));
  // The file is sound: the next write goes through.
  EXPECT_EQ(s->PutWord("稲", "いね", std::nullopt, std::nullopt, 2, 2),
            WriteResult::kAdded);
  s.reset();
  EXPECT_TRUE(HasWord(path, "いね"));
}

}  // namespace
}  // namespace wadorimina::store
