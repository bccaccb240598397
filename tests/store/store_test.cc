#include "store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "store/store_test_access.h"
#include "store/word_records.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;
using testing::TempDir;

// The three words overlap in one half each, two in the reading はし and two in the writing 橋, so a
// lookup by one half alone would give a wrong hit. AddWord takes the writing first, FindWord the
// reading first.
TEST(StoreWords, LookUpNeedsBothReadingAndWriting) {
  TempDataFile f;
  f.AddWord("橋", "はし", std::string("名詞"));
  f.AddWord("箸", "はし");
  f.AddWord("橋", "きょう");

  EXPECT_EQ(f.store().CountWords(), 3);
  EXPECT_TRUE(f.store().FindWord("はし", "橋"));
  EXPECT_TRUE(f.store().FindWord("はし", "箸"));
  EXPECT_FALSE(f.store().FindWord("はし", "端"));
  EXPECT_FALSE(f.store().FindWord("きょう", "箸"));
  EXPECT_FALSE(f.store().FindWord("橋", "はし"));  // parts swapped
}

TEST(StoreWords, PairStoredOnceAndChangedInPlace) {
  TempDataFile f;
  EXPECT_EQ(
      SaveWord(f.store(), "犬", "いぬ", std::string("名詞"), std::nullopt),
      WriteResult::kAdded);
  // The kid is kept from before the second save; finding the new values under it shows that the
  // row was updated, not deleted and inserted again.
  const Kid kid = f.store().FindWord("いぬ", "犬")->kid;
  EXPECT_EQ(SaveWord(f.store(), "犬", "いぬ", std::string("動物"),
                     std::string("(なし)")),
            WriteResult::kChanged);
  EXPECT_EQ(f.store().CountWords(), 1);
  const auto row = f.store().FindWordByKid(kid);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->part_of_speech, "動物");
  // The choice "(なし)" is stored as Null, not as text.
  EXPECT_EQ(row->season_word, std::nullopt);
}

TEST(StoreWords, TooLongValuesAreRefusedNotCut) {
  TempDataFile f;
  // Length is counted in characters, not bytes: fifty あ take 150 bytes in UTF-8 and are still
  // accepted.
  std::string fifty, fifty_one;
  for (int i = 0; i < 50; ++i) fifty += "あ";
  fifty_one = fifty + "あ";
  const std::string twenty_one(21, 'x');
  const std::string eleven = "はるはるはるはるはるは";

  EXPECT_EQ(SaveWord(f.store(), fifty, fifty, std::nullopt, std::nullopt),
            WriteResult::kAdded);
  // Each refused call has just one value that is too long, so the result can be traced to that
  // field.
  EXPECT_EQ(SaveWord(f.store(), fifty_one, "あ", std::nullopt, std::nullopt),
            WriteResult::kTooLong);
  EXPECT_EQ(SaveWord(f.store(), "あ", fifty_one, std::nullopt, std::nullopt),
            WriteResult::kTooLong);
  EXPECT_EQ(SaveWord(f.store(), "あ", "あ", twenty_one, std::nullopt),
            WriteResult::kTooLong);
  EXPECT_EQ(SaveWord(f.store(), "あ", "あ", std::nullopt, eleven),
            WriteResult::kTooLong);
  // Only the first word was stored; a value cut to fit would have raised the count.
  EXPECT_EQ(f.store().CountWords(), 1);

  // The schema refuses it too, for writers other than this program.
  EXPECT_THROW(store::StoreTestAccess::Database(f.store()).exec(
                   "INSERT INTO Ｔ言葉 (言葉, 読み, 文字数, 発音数) VALUES ('" +
                   fifty_one + "', 'あ', 1, 1)"),
               SQLite::Exception);
}

TEST(StoreWords, QuotesAreOrdinaryCharacters) {
  TempDataFile f;
  f.AddWord("it's", "い'す");
  f.AddWord("x", "'; DROP TABLE Ｔ言葉; --");
  EXPECT_TRUE(f.store().FindWord("い'す", "it's"));
  EXPECT_TRUE(f.store().FindWord("'; DROP TABLE Ｔ言葉; --", "x"));
  EXPECT_EQ(f.store().CountWords(), 2);
  // The head is the first character of the reading. Only the second word's reading starts with a
  // quote, since い'す starts with い, so the count is 1.
  ShiritoriFilter quote;
  quote.head = "'";
  EXPECT_EQ(f.store().CountShiritoriWords(quote), 1);
}

// Words with the same reading are ordered by the character codes of the writing: 戌 (U+620C) comes
// before 犬 (U+72AC), though it was added later.
TEST(StoreWords, ExportOrderIsReadingThenWriting) {
  TempDataFile f;
  f.AddWord("箸", "はし");
  f.AddWord("犬", "いぬ");
  f.AddWord("橋", "はし");
  f.AddWord("戌", "いぬ");
  std::vector<std::string> seen;
  f.store().ForEachWord(
      [&](const WordRow& w) { seen.push_back(w.reading + "/" + w.word); });
  EXPECT_EQ(seen, (std::vector<std::string>{"いぬ/戌", "いぬ/犬", "はし/橋",
                                            "はし/箸"}));
}

TEST(StoreWords, DeleteOneAndAll) {
  TempDataFile f;
  f.AddWord("犬", "いぬ");
  f.AddWord("猫", "ねこ");
  EXPECT_TRUE(f.store().DeleteWord("いぬ", "犬"));
  // Deleting a pair that is no longer there reports false.
  EXPECT_FALSE(f.store().DeleteWord("いぬ", "犬"));
  EXPECT_EQ(f.store().CountWords(), 1);
  EXPECT_TRUE(f.store().DeleteAllWords());
  EXPECT_EQ(f.store().CountWords(), 0);
}

// Enough rows for more than one statement, asked for against the order the
// file keeps them in, with keys that are not there among them.
TEST(StoreWords, ManyRowsByKidComeInTheOrderAsked) {
  TempDataFile f;
  std::vector<Kid> kids;
  // The two remainders give every mix of present and Null values: 0 has both, 3 only a part of
  // speech, 5 only a season word, 1 neither.
  for (int i = 0; i < 150; ++i) {
    const std::string word = "語" + std::to_string(i);
    f.AddWord(word, "ご" + std::to_string(i),
              i % 3 == 0 ? Text("名詞") : std::nullopt,
              i % 5 == 0 ? Text("春") : std::nullopt);
    kids.push_back(f.store().FindWord("ご" + std::to_string(i), word)->kid);
  }
  ASSERT_TRUE(f.store().DeleteWord("ご7", "語7"));
  // The list is made from all 150 kids, so the one deleted above is still asked for.
  std::vector<Kid> asked(kids.rbegin(), kids.rend());
  // A kid that far past the last one has no row; placed in the middle, it must not disturb the
  // rows after it.
  asked.insert(asked.begin() + 40, kids.back() + 1000);
  asked.push_back(kids[3]);  // asked twice, given twice

  // The expected rows come from single lookups, so the batch is held to the same answers, column
  // by column.
  std::vector<std::string> expected, got;
  auto text = [](const WordRow& r) {
    return std::to_string(r.kid) + " " + r.word + " " + r.reading + " " +
           r.part_of_speech.value_or("-") + " " + r.season_word.value_or("-") +
           " " + std::to_string(r.chars) + " " + std::to_string(r.sounds);
  };
  for (Kid kid : asked) {
    if (const auto row = f.store().FindWordByKid(kid)) {
      expected.push_back(text(*row));
    }
  }
  for (const WordRow& row : f.store().FindWordsByKid(asked)) {
    got.push_back(text(row));
  }
  // 150 kids, one unknown and one repeated make 152 asked, and two of them have no row, which
  // leaves 150.
  EXPECT_EQ(expected.size(), asked.size() - 2);  // the unknown, the deleted
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(f.store().FindWordsByKid({}).empty());
}

TEST(StoreOpen, MissingFileIsReportedAndNotCreated) {
  TempDir dir;
  const std::string path = (dir.path() / "PALODT.MDB").string();
  auto opened = Store::Open(path);
  ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
  const OpenError& e = std::get<OpenError>(opened);
  EXPECT_EQ(e.kind, OpenErrorKind::kMissing);
  // SQLite can create a file that it is asked to open, so the test makes sure that a failed open
  // leaves nothing behind.
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::string message = OpenErrorMessage(e);
  EXPECT_NE(message.find(path), std::string::npos);
  EXPECT_NE(message.find("見つかりません"), std::string::npos);
}

TEST(StoreOpen, TextFileIsNotADataFile) {
  TempDir dir;
  const std::string path = (dir.path() / "PALODT.MDB").string();
  // The content is plain text without the SQLite header, so the file exists but cannot be read as
  // a database.
  std::ofstream(path) << "いぬ\tいぬ\n";
  auto opened = Store::Open(path);
  ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
  EXPECT_EQ(std::get<OpenError>(opened).kind, OpenErrorKind::kNotDataFile);
  EXPECT_NE(OpenErrorMessage(std::get<OpenError>(opened))
                .find("データファイルではない"),
            std::string::npos);
}

TEST(StoreOpen, MissingTableOrColumnIsNamed) {
  struct {
    const char* damage;
    const char* named;
  } kCases[] = {
      {"DROP TABLE Ｔ品詞", "Ｔ品詞"},
      {"DROP VIEW Ｑ季語", "Ｑ季語"},
      {"ALTER TABLE Ｔ俳句３段落方法 DROP COLUMN 助詞入り",
       "Ｔ俳句３段落方法.助詞入り"},
  };
  for (const auto& c : kCases) {
    TempDataFile f;
    store::StoreTestAccess::Database(f.store()).exec(c.damage);
    // The damage is done through an open store; closing it first makes the next open look at the
    // changed schema.
    f.Close();
    auto opened = Store::Open(f.path());
    ASSERT_TRUE(std::holds_alternative<OpenError>(opened)) << c.damage;
    const OpenError& e = std::get<OpenError>(opened);
    EXPECT_EQ(e.kind, OpenErrorKind::kSchema);
    // The detail is the table or view name alone, or table and column joined by a dot.
    EXPECT_EQ(e.detail, c.named);
    EXPECT_NE(OpenErrorMessage(e).find(c.named), std::string::npos);
  }
}

TEST(StoreOpen, UsesWriteAheadLog) {
  TempDataFile f;
  EXPECT_EQ(store::StoreTestAccess::Database(f.store())
                .execAndGet("PRAGMA journal_mode")
                .getString(),
            "wal");
  // 1 is SQLite's NORMAL level. Unlike the journal mode, it belongs to the connection and not to
  // the file, so it must be asked on the store's own connection.
  EXPECT_EQ(store::StoreTestAccess::Database(f.store())
                .execAndGet("PRAGMA synchronous")
                .getInt(),
            1);
}

// Work that never draws opens without the draw index, and a draw after all
// builds it then.
TEST(StoreOpen, WithoutTheDrawIndexTheFirstDrawBuildsIt) {
  TempDataFile f;
  f.AddWord("犬", "いぬ", std::string("名詞"));
  f.Close();
  auto s = f.Reopen(OpenOptions{.build_draw_index = false});
  ASSERT_TRUE(s);
  EXPECT_FALSE(StoreTestAccess::HasDrawIndex(*s));
  // Counting is enough to build the index, and the answer is already right on this first call.
  EXPECT_EQ(s->CountShiritoriWords(ShiritoriFilter{}), 1);
  EXPECT_TRUE(StoreTestAccess::HasDrawIndex(*s));
}

TEST(StoreOpen, WaitsForAnotherProgramBrieflyHoldingTheFile) {
  TempDataFile f;
  SQLite::Database other(f.path(), SQLite::OPEN_READWRITE);
  // BEGIN IMMEDIATE takes the write lock at once and holds it until the commit, so the save below
  // has to wait.
  other.exec("BEGIN IMMEDIATE");
  other.exec("INSERT INTO Ｔ環境 (キー, 内容) VALUES ('x', 'y')");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.exec("COMMIT");
  });
  // Would fail at once with SQLITE_BUSY without the busy timeout.
  EXPECT_EQ(SaveWord(f.store(), "犬", "いぬ", std::nullopt, std::nullopt),
            WriteResult::kAdded);
  // The thread uses the other connection by reference, so it must finish before that connection
  // goes out of scope. After the join its commit is complete and the row x can be read.
  release.join();
  EXPECT_TRUE(f.store().FindSetting("x"));
}

TEST(StoreOpen, OpenDataFileSetsThePathFirst) {
  TempDir dir;
  DataFileSlot slot;
  const std::string path = (dir.path() / "PALODT.MDB").string();
  // A value returned here is the error. The path is set even though the open failed, while the
  // slot holds no store.
  EXPECT_TRUE(OpenDataFile(slot, path).has_value());
  EXPECT_EQ(slot.DataFilePath, path);
  EXPECT_EQ(slot.DataFile, nullptr);
}

TEST(StoreHistory, PairIsOneEntryAndTurnsComeBack) {
  TempDataFile f;
  Store& s = f.store();
  EXPECT_TRUE(s.AddHistory("橋", "はし", 1, "ぽりん"));
  EXPECT_TRUE(s.AddHistory("箸", "はし", 2, "ぱむ"));
  // Another turn and another player do not make the pair new; only reading and writing count.
  EXPECT_FALSE(s.AddHistory("橋", "はし", 3, "ぱむ"));  // same pair again
  const auto row = s.FindHistory("はし", "箸");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->turn, 2);
  EXPECT_EQ(row->name, "ぱむ");
  EXPECT_FALSE(s.FindHistory("はし", "端"));
  EXPECT_TRUE(s.ClearHistory());
  EXPECT_TRUE(s.History().empty());
}

TEST(StoreLists, ReadInDisplayOrder) {
  TempDataFile f;
  Store& s = f.store();
  // The number is the place in the list. The rows are added out of that order, so reading them
  // back in the order of insertion would fail.
  s.AddListRow(ListTable::kSeasonChoices, std::string("春"), 3);
  s.AddListRow(ListTable::kSeasonChoices, std::string("(無視)"), 1);
  s.AddListRow(ListTable::kSeasonChoices, std::string("(なし)"), 2);
  EXPECT_EQ(s.ReadList(ListTable::kSeasonChoices),
            (std::vector<Text>{"(無視)", "(なし)", "春"}));
  // The registration screen's season list leaves out "(無視)".
  EXPECT_EQ(s.ReadList(ListTable::kSeasonWords),
            (std::vector<Text>{"(なし)", "春"}));

  s.AddListRow(ListTable::kHaikuMethods3, std::string("適当"), 1);
  s.AddListRow(ListTable::kHaikuMethods3, std::string("一語"), 2, false);
  s.AddListRow(ListTable::kHaikuMethods3, std::string("～の"), 3, true);
  // 適当 is left out in both calls. Passing true keeps only the methods marked as containing a
  // particle, here ～の.
  EXPECT_EQ(s.HaikuMethods(3, false), (std::vector<Text>{"一語", "～の"}));
  EXPECT_EQ(s.HaikuMethods(3, true), (std::vector<Text>{"～の"}));
  EXPECT_TRUE(s.HaikuMethods(1, false).empty());
}

}  // namespace
}  // namespace wadorimina::store
