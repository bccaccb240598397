// Word lists large enough to show progress: reads that are stopped, fail in
// the middle of storing, or change, add and delete words, against the word
// table, the draw index and the pragmas as they were; saves that are
// stopped against the file as it was.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "reading/cp932.h"
#include "store/store_test_access.h"
#include "store/word_bulk.h"
#include "store/word_records.h"
#include "support/draw_check.h"
#include "support/faults.h"
#include "support/temp_data_file.h"
#include "word_list/list_bytes.h"
#include "word_list/word_list.h"

namespace wadorimina::word_list {
namespace {

using store::Text;
using store::WordRow;

// More lines than two progress calls apart, so that a stop can fall in
// either stage.
constexpr int kLines = 10'000;

// kLines new words of heads い, ね and こ, some nouns, some with 春; then the
// fixture's いぬ/犬 again, now with a season word and no part of speech.
std::string BigList() {
  const char* heads[] = {"い", "ね", "こ"};
  std::string text = "\"読み\",\"言葉\",\"品詞\",\"季語\"\r\n";
  for (int i = 0; i < kLines; ++i) {
    const std::string reading = std::string(heads[i % 3]) + (i % 2 ? "か" : "");
    text += "\"" + reading + "\",\"語" + std::to_string(i) + "\",\"" +
            (i % 4 ? "名詞" : "") + "\",\"" + (i % 5 ? "" : "春") + "\"\r\n";
  }
  text += "\"いぬ\",\"犬\",\"\",\"春\"\r\n";
  return Sjis(text);
}

struct Pragmas {
  int cache_size;
  std::string journal_mode;
  int synchronous;
  int wal_autocheckpoint;
  bool operator==(const Pragmas&) const = default;
};

Pragmas PragmasOf(store::Store& store) {
  SQLite::Database& db = store::StoreTestAccess::Database(store);
  return {db.execAndGet("PRAGMA cache_size").getInt(),
          db.execAndGet("PRAGMA journal_mode").getString(),
          db.execAndGet("PRAGMA synchronous").getInt(),
          db.execAndGet("PRAGMA wal_autocheckpoint").getInt()};
}

using Key = std::pair<std::string, std::string>;  // reading, writing
using Values = std::pair<Text, Text>;             // 品詞, 季語

// The word table as the pairs and values it holds.
std::map<Key, Values> WordsOf(store::Store& store) {
  std::map<Key, Values> words;
  store.ForEachWord([&](const WordRow& row) {
    words[{row.reading, row.word}] = {row.part_of_speech, row.season_word};
  });
  return words;
}

// Runs work in a child whose address space has room for extra bytes more
// than it holds at the start; whether work said it went right.
void ExpectRightInChildWithRoomFor(rlim_t extra,
                                   const std::function<bool()>& work) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    const rlim_t held = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE);
    const rlimit limit{held + extra, held + extra};
    ::setrlimit(RLIMIT_AS, &limit);
    bool right = false;
    try {
      right = work();
    } catch (const std::bad_alloc&) {
    }
    ::_exit(right ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The two ways the draw index follows a read: fed each word (a read of a
// few), or dropped and built afresh after it (a read of many; here of any).
const struct Upkeep {
  const char* name;
  ReadLimits limits;
} kUpkeeps[] = {{"index fed", {}},
                {"index built afresh", {.words_to_rebuild_index = 1}}};

class WordListBulkTest : public ::testing::Test {
 protected:
  WordListBulkTest() {
    file.AddWord("犬", "いぬ", "名詞");
    file.AddWord("猫", "ねこ", "名詞", "春");
    file.AddWord("こま", "こま", "独立語");
    // The index is built before the read, as after a game.
    db().CountShiritoriWords(store::ShiritoriFilter{});
  }
  store::Store& db() { return file.store(); }

  ImportResult Read(const std::string& bytes, bool clear_first,
                    const ProgressFn& progress = {},
                    const ReadLimits& limits = {}) {
    StringByteSource source(bytes);
    return ImportWordList(db(), source, clear_first, progress, limits);
  }

  testing::TempDataFile file;
  testing::TempDir dir;
};

TEST_F(WordListBulkTest, TheIndexAfterReadsThatChangeAddAndDeleteIsSqlites) {
  const struct {
    const char* name;
    std::string bytes;
    bool clear_first;
  } steps[] = {
      {"add-read changing and adding", BigList(), false},
      {"add-read without 品詞, changing 季語 only",
       Sjis("読み,言葉,季語\r\nねこ,猫,\r\nいぬ,犬,夏\r\nいか,烏賊,秋\r\n"),
       false},
      {"clear-read deleting all but two",
       Sjis("読み,言葉,品詞\r\nねこ,猫,名詞\r\nこい,鯉,独立語\r\n"), true},
      {"clear-read of the big list", BigList(), true},
  };
  for (const Upkeep& upkeep : kUpkeeps) {
    SCOPED_TRACE(upkeep.name);
    for (const auto& step : steps) {
      const ImportResult result =
          Read(step.bytes, step.clear_first, {}, upkeep.limits);
      ASSERT_EQ(result.status, ImportStatus::kDone) << step.name;
      testing::ExpectIndexAgreesWithSql(db(), step.name);
    }
    EXPECT_EQ(db().CountWords(), kLines + 1);
    const std::optional<WordRow> dog = db().FindWord("いぬ", "犬");
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->part_of_speech, std::nullopt);
    EXPECT_EQ(dog->season_word, Text("春"));
  }
}

// The read begins while the index is being built, by one thread or in
// parts, and ends in every way a read can; a draw right after it answers
// while the index is built again, and the index is then the table's.
TEST_F(WordListBulkTest, AReadRightAfterOpeningKeepsTheIndexBeingBuilt) {
  const auto stop_storing = [](const ProgressStep& step) {
    return step.stage != ProgressStep::Stage::kStoring;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool clear_first;
    ProgressFn progress;
    ImportStatus status;
  } reads[] = {
      {"add-read", BigList(), false, {}, ImportStatus::kDone},
      {"clear-read", BigList(), true, {}, ImportStatus::kDone},
      {"stopped add-read", BigList(), false, stop_storing,
       ImportStatus::kStopped},
      {"clear-read of a pair twice",
       BigList() + Sjis("いぬ,犬\r\n"),
       true,
       {},
       ImportStatus::kDuplicate},
  };
  const store::OpenOptions in_parts{.kids_per_build_part = 500};
  for (const Upkeep& upkeep : kUpkeeps) {
    for (const store::OpenOptions& options : {store::OpenOptions{}, in_parts}) {
      for (const auto& read : reads) {
        const std::string name =
            std::string(upkeep.name) + ", " + read.name +
            (options.kids_per_build_part == 500 ? ", built in parts"
                                                : ", built by one thread");
        auto reopened = file.Reopen(options);  // the build has begun
        StringByteSource source(read.bytes);
        ASSERT_EQ(ImportWordList(*reopened, source, read.clear_first,
                                 read.progress, upkeep.limits)
                      .status,
                  read.status)
            << name;
        EXPECT_TRUE(
            reopened
                ->DrawShiritoriWord({"ね", 0, 99, true},
                                    [](std::int64_t n) { return n / 2; })
                .has_value())
            << name;
        testing::ExpectIndexAgreesWithSql(*reopened, name.c_str());
      }
    }
  }
}

// palo's store draws nothing: a read, of few words or many, leaves it
// without an index to keep.
TEST_F(WordListBulkTest, AStoreWithoutTheDrawIndexGetsNoneFromARead) {
  for (const Upkeep& upkeep : kUpkeeps) {
    for (const bool clear_first : {false, true}) {
      auto reopened =
          file.Reopen(store::OpenOptions{.build_draw_index = false});
      StringByteSource source(BigList());
      ASSERT_EQ(
          ImportWordList(*reopened, source, clear_first, {}, upkeep.limits)
              .status,
          ImportStatus::kDone)
          << upkeep.name;
      EXPECT_FALSE(store::StoreTestAccess::HasDrawIndex(*reopened))
          << upkeep.name << (clear_first ? ", clear-read" : ", add-read");
    }
  }
}

TEST_F(WordListBulkTest, AStoppedReadLeavesTableIndexAndPragmasAsTheyWere) {
  const Pragmas pragmas = PragmasOf(db());
  const std::string before = testing::TableDump(file.path());
  const std::int64_t nouns_before =
      db().CountShiritoriWords({"い", 0, 99, true});
  for (const Upkeep& upkeep : kUpkeeps) {
    for (bool clear_first : {false, true}) {
      for (auto stage :
           {ProgressStep::Stage::kReading, ProgressStep::Stage::kStoring}) {
        std::vector<ProgressStep> steps;
        const ImportResult result = Read(
            BigList(), clear_first,
            [&](const ProgressStep& step) {
              steps.push_back(step);
              return step.stage != stage;
            },
            upkeep.limits);
        const std::string name =
            std::string(upkeep.name) + (clear_first ? ", clear" : ", add") +
            (stage == ProgressStep::Stage::kReading ? " while reading"
                                                    : " while storing");
        EXPECT_EQ(result.status, ImportStatus::kStopped) << name;
        EXPECT_EQ(ImportMessage(result, "f"),
                  "読込みを中止しました\r言葉の表は読込みの前のままです")
            << name;
        ASSERT_FALSE(steps.empty()) << name;
        EXPECT_EQ(steps.back().stage, stage) << name;
        EXPECT_TRUE(testing::TableDump(file.path()) == before) << name;
        EXPECT_EQ(PragmasOf(db()), pragmas) << name;
        EXPECT_EQ(db().CountShiritoriWords({"い", 0, 99, true}), nouns_before)
            << name;
        testing::ExpectIndexAgreesWithSql(db(), name.c_str());
      }
    }
  }
}

TEST_F(WordListBulkTest, ProgressCountsLinesThenWords) {
  std::vector<ProgressStep> steps;
  ASSERT_EQ(Read(BigList(), true,
                 [&](const ProgressStep& step) {
                   steps.push_back(step);
                   return true;
                 })
                .status,
            ImportStatus::kDone);
  // 10,002 lines and 10,001 words, every 4,096, and the storing announced
  // before the sort.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].stage, ProgressStep::Stage::kReading);
  EXPECT_EQ(steps[1].done, 8192);
  EXPECT_EQ(steps[2].stage, ProgressStep::Stage::kStoring);
  EXPECT_EQ(steps[2].done, 0);
  EXPECT_EQ(steps[3].done, 4096);
  EXPECT_EQ(steps[4].total, kLines + 1);
  EXPECT_GT(PragmasOf(db()).cache_size, -store::kBulkCacheKiB)
      << "the bulk cache is given back";
}

// Readings and writings of two characters only, up to ten of them: many
// pairs alike in their first 24 bytes or more, readings that begin other
// readings, a pair that comes again far down the file; values present and
// absent in every mix. Whatever the order of storing, the table ends up
// with what the file says.
TEST_F(WordListBulkTest, ReadsOfPairsAlikeForManyBytesStoreWhatTheFileSays) {
  std::mt19937 gen(7);
  auto text_of = [&](const char* a, const char* b, int most) {
    std::string text;
    const int n = std::uniform_int_distribution<int>(1, most)(gen);
    for (int i = 0; i < n; ++i) text += gen() % 2 ? a : b;
    return text;
  };
  struct Line {
    Key key;
    Values values;
  };
  std::vector<Line> lines;
  for (int i = 0; i < 3000; ++i) {
    Line line{{text_of("あ", "い", 10), text_of("亜", "伊", 3)}, {}};
    if (gen() % 3) line.values.first = gen() % 2 ? "名詞" : "動詞";
    if (gen() % 3 == 0) line.values.second = gen() % 2 ? "春" : "秋";
    lines.push_back(line);
  }
  auto file_of = [](const std::vector<Line>& lines) {
    std::string text = "読み,言葉,品詞,季語\r\n";
    for (const Line& l : lines) {
      text += l.key.first + "," + l.key.second + "," +
              l.values.first.value_or("") + "," + l.values.second.value_or("") +
              "\r\n";
    }
    return Sjis(text);
  };

  // An add-read: the last line of a pair wins, and the words the file does
  // not name stay.
  std::map<Key, Values> expected = WordsOf(db());
  for (const Line& l : lines) expected[l.key] = l.values;
  ASSERT_EQ(Read(file_of(lines), false).status, ImportStatus::kDone);
  EXPECT_TRUE(WordsOf(db()) == expected);
  testing::ExpectIndexAgreesWithSql(db(), "add-read");

  // A clear-read refuses the first line that repeats a pair before it...
  std::set<Key> seen;
  std::size_t repeat = 0;
  while (repeat < lines.size() && seen.insert(lines[repeat].key).second) {
    ++repeat;
  }
  ASSERT_LT(repeat, lines.size());
  const ImportResult twice = Read(file_of(lines), true);
  EXPECT_EQ(twice.status, ImportStatus::kDuplicate);
  EXPECT_EQ(twice.line, static_cast<int>(repeat) + 2);
  EXPECT_EQ(Key(twice.reading, twice.word), lines[repeat].key);
  EXPECT_TRUE(WordsOf(db()) == expected);

  // ...and with every pair once the table is the file's.
  std::vector<Line> once;
  expected.clear();
  for (const Line& l : lines) {
    if (expected.emplace(l.key, l.values).second) once.push_back(l);
  }
  ASSERT_EQ(Read(file_of(once), true).status, ImportStatus::kDone);
  EXPECT_TRUE(WordsOf(db()) == expected);
  testing::ExpectIndexAgreesWithSql(db(), "clear-read");

  // An add-read that changes stored pairs and adds new ones side by side,
  // so that most statements of many rows meet a stored one.
  std::vector<Line> mixed;
  for (const Line& l : once) {
    mixed.push_back({l.key, {Text("独立語"), l.values.second}});
    mixed.push_back({{l.key.first + "う", l.key.second}, l.values});
  }
  for (const Line& l : mixed) expected[l.key] = l.values;
  ASSERT_EQ(Read(file_of(mixed), false).status, ImportStatus::kDone);
  EXPECT_TRUE(WordsOf(db()) == expected);
  testing::ExpectIndexAgreesWithSql(db(), "add-read changing and adding");
}

// A file of some megabytes, read in parts at once: long lines, each record
// followed by a comment line, line ends of all three kinds, and some records
// without a word. Each part must begin where a record does, and a line's
// number must not depend on the part it is in.
class LargeList {
 public:
  static constexpr int kRecords = 11000;

  LargeList() {
    std::mt19937 gen(11);
    const std::string kana = "あいうえおかきくけこさしすせそ";
    for (int i = 0; i < kRecords; ++i) {
      std::string reading;
      for (int k = 0; k < 40; ++k) {
        reading += kana.substr(3 * (gen() % 15), 3);
      }
      const std::string word = Repeat("長", 40) + std::to_string(i);
      if (i % 97 == 0) {
        lines_.push_back(Sjis(reading + ",,名詞,"));
        ++skipped_;
      } else {
        const Text season = i % 5 ? Text() : Text("夏");
        lines_.push_back(
            Sjis(reading + "," + word + ",名詞," + season.value_or("")));
        words_[{reading, word}] = {Text("名詞"), season};
        keys_.push_back({reading, word});
      }
      lines_.push_back(Sjis("!!" + Repeat("注", 60)));
    }
  }

  // Line numbers in the file count the header as line 1.
  int Lines() const { return static_cast<int>(lines_.size()) + 1; }
  int LineOfRecord(int i) const { return 2 * i + 2; }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::map<Key, Values>& words() const { return words_; }
  const std::vector<Key>& keys() const { return keys_; }
  int skipped() const { return skipped_; }

  // The file, with lines changed (by line number) to the given bytes.
  std::string Bytes(const std::map<int, std::string>& changed = {}) const {
    const char* ends[] = {"\r\n", "\n", "\r"};
    std::string bytes = Sjis("読み,言葉,品詞,季語") + "\r\n";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const int line = static_cast<int>(i) + 2;
      const auto it = changed.find(line);
      bytes += it == changed.end() ? lines_[i] : it->second;
      bytes += ends[i % 3];
    }
    return bytes;
  }

 private:
  static std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }

  std::vector<std::string> lines_;
  std::map<Key, Values> words_;
  std::vector<Key> keys_;
  int skipped_ = 0;
};

TEST_F(WordListBulkTest, AFileReadInPartsReadsAsOneAndNamesTheFirstFault) {
  const LargeList list;
  ASSERT_GT(list.Bytes().size(), 3u << 20) << "enough for parts";
  const int early = list.LineOfRecord(LargeList::kRecords / 10 + 1);
  const int middle = list.LineOfRecord(LargeList::kRecords / 2 + 1);
  const int late = list.LineOfRecord(LargeList::kRecords * 9 / 10 + 1);
  auto record_at = [&](int line) { return list.lines()[line - 2]; };
  const std::string bad_bytes = "\x82\xFF,x";
  const std::string too_long = Sjis("か," + std::string(51, 'x') + ",名詞,");
  const struct {
    const char* name;
    std::map<int, std::string> changed;
    bool clear_first;
    ImportStatus status;
    int line;
  } cases[] = {
      {"bytes that are not CP932, late",
       {{late, bad_bytes}},
       false,
       ImportStatus::kBadCharacters,
       late},
      {"a word too long before them",
       {{late, bad_bytes}, {middle, too_long}},
       false,
       ImportStatus::kTooLong,
       middle},
      {"a pair again far down, in a clear-read",
       {{late, record_at(early)}},
       true,
       ImportStatus::kDuplicate,
       late},
      {"a comment line before it changes no number",
       {{late, bad_bytes}, {early, Sjis("!!")}},
       false,
       ImportStatus::kBadCharacters,
       late},
  };
  // The file comes a window of parts at a time: windows of one part, and
  // windows so small that many cut a record's comment line from it.
  const struct {
    const char* name;
    ReadLimits limits;
  } windows[] = {
      {"as a read takes it", {}},
      {"windows of one part", {64 * 1024, 1}},
      {"small windows of three parts", {8192, 3}},
  };
  StringByteSource whole_file(list.Bytes());
  const ListCheck checked = CheckWordList(whole_file, true, "f");
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    const auto read = [&](const std::string& bytes, bool clear_first) {
      return Read(bytes, clear_first, {}, w.limits);
    };
    const std::string before = testing::TableDump(file.path());
    for (const auto& c : cases) {
      const ImportResult result = read(list.Bytes(c.changed), c.clear_first);
      EXPECT_EQ(result.status, c.status) << c.name;
      EXPECT_EQ(result.line, c.line) << c.name;
      EXPECT_TRUE(testing::TableDump(file.path()) == before) << c.name;
    }

    // A file that breaks in its last line.
    const std::string bytes = list.Bytes();
    StringByteSource breaking(bytes, bytes.size() - 5);
    const ImportResult broken =
        ImportWordList(db(), breaking, true, {}, w.limits);
    EXPECT_EQ(broken.status, ImportStatus::kReadFailed);
    EXPECT_EQ(broken.line, list.Lines());

    const ImportResult whole = read(bytes, true);
    ASSERT_EQ(whole.status, ImportStatus::kDone);
    // As the check, which reads line by line: the empty record after the
    // last comment line too.
    EXPECT_EQ(whole.skipped, checked.skipped);
    EXPECT_EQ(whole.skipped, list.skipped() + 1);
    EXPECT_EQ(whole.stored, static_cast<int>(list.words().size()));
    EXPECT_TRUE(WordsOf(db()) == list.words());
    testing::ExpectIndexAgreesWithSql(db(), "read in parts");
  }
}

// A file with more words than a read may hold is refused as it comes, not
// first read whole; the word table stays as it was.
TEST_F(WordListBulkTest, AFileTooLargeToHoldIsRefusedAndChangesNothing) {
  const LargeList list;
  const std::string before = testing::TableDump(file.path());
  const ReadLimits limits{64 * 1024, 2, 2 << 20};
  for (const bool clear_first : {true, false}) {
    const ImportResult result = Read(list.Bytes(), clear_first, {}, limits);
    EXPECT_EQ(result.status, ImportStatus::kTooLarge);
    EXPECT_GT(result.line, 1);
    EXPECT_LT(result.line, list.Lines());
    const std::string message = ImportMessage(result, "f");
    EXPECT_NE(message.find("ファイルが大きすぎます（" +
                           std::to_string(result.line) + "行目まで読んだ"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("言葉の表は読込みの前のままです"),
              std::string::npos);
    EXPECT_TRUE(testing::TableDump(file.path()) == before);

    // The check foretells it, and holds no more than the read for it.
    StringByteSource source(list.Bytes());
    const ListCheck check = CheckWordList(source, clear_first, "f", {}, limits);
    EXPECT_EQ(check.failures, 1);
    const auto failure =
        std::find_if(check.problems.begin(), check.problems.end(),
                     [](const ListProblem& p) { return !p.skipped; });
    ASSERT_NE(failure, check.problems.end());
    EXPECT_NE(failure->reason.find("ファイルが大きすぎます"), std::string::npos)
        << failure->reason;
  }
  // Within the limit the same file reads, and checks without a fault.
  StringByteSource source(list.Bytes());
  EXPECT_EQ(CheckWordList(source, true, "f").failures, 0);
  EXPECT_EQ(Read(list.Bytes(), true).status, ImportStatus::kDone);
}

// A check holds no more than a read of the file would: a million lines,
// each a pair of its own with a reading that is not kana (a warning each),
// and one of them again at the end, checked in a child with room for not much
// more than the read's records. A set of the pairs and a list of the
// problems took several times that.
TEST(WordListCheckMemory, AMillionLinesWithAWarningEachAreCheckedInBounds) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#endif
  constexpr int kMillion = 1'000'000;
  std::string bytes = Sjis("読み,言葉\r\n");
  bytes.reserve(std::size_t{20} * kMillion);
  for (int i = 0; i < kMillion; ++i) {
    const std::string n = std::to_string(i);
    bytes += "k" + n + ",w" + n + "\r\n";
  }
  bytes += "k7,w7\r\n";
  ExpectRightInChildWithRoomFor(96 << 20, [&] {
    int warnings = 0;
    std::string failure;
    StringByteSource source(bytes);
    const ListCheck check =
        CheckWordList(source, true, "f", [&](const ListProblem& problem) {
          warnings += problem.warning;
          if (!problem.warning && !problem.skipped) failure = problem.reason;
        });
    return warnings == kMillion + 1 && check.warnings == kMillion + 1 &&
           check.failures == 1 && check.words == kMillion &&
           check.problems.empty() &&
           failure == std::to_string(kMillion + 2) +
                          "行目の「k7」「w7」は前の行にもあります";
  });
}

// Memory runs out in the middle of a read: a message, never the end of the
// program, and the word table as it was.
TEST_F(WordListBulkTest, MemoryRunningOutIsAMessageAndChangesNothing) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#endif
  const std::string bytes = LargeList().Bytes();
  const std::string before = testing::TableDump(file.path());
  // Room for little more than the process holds now: not for a window of
  // the file.
  ExpectRightInChildWithRoomFor(4 << 20, [&] {
    const ImportResult result = Read(bytes, true);
    const std::string message = ImportMessage(result, "f");
    return result.status == ImportStatus::kNoMemory &&
           message.find("メモリが足りません") != std::string::npos &&
           message.find("言葉の表は読込みの前のままです") != std::string::npos;
  });
  EXPECT_TRUE(testing::TableDump(file.path()) == before);
}

TEST_F(WordListBulkTest, AFileReadInPartsCanBeStoppedWhileReading) {
  const LargeList list;
  const std::string before = testing::TableDump(file.path());
  std::vector<ProgressStep> steps;
  const ImportResult result =
      Read(list.Bytes(), true, [&](const ProgressStep& step) {
        steps.push_back(step);
        return false;
      });
  EXPECT_EQ(result.status, ImportStatus::kStopped);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].stage, ProgressStep::Stage::kReading);
  EXPECT_TRUE(testing::TableDump(file.path()) == before);
}

// The data file refuses the rows halfway: the disk is full, or another
// program holds the file. Nothing changes, and the pragmas come back.
TEST_F(WordListBulkTest, AFileThatRefusesTheWriteIsLeftAsItWas) {
  store::StoreTestAccess::Database(db()).setBusyTimeout(50);
  const Pragmas pragmas = PragmasOf(db());
  const std::string before = testing::TableDump(file.path());
  const struct {
    const char* name;
    bool clear_first;
    bool full_disk;
    const char* reason;
  } cases[] = {
      {"add-read, other program", false, false,
       "ほかのプログラムが使っています"},
      {"clear-read, other program", true, false,
       "ほかのプログラムが使っています"},
      {"add-read, full disk", false, true, "ディスクがいっぱいです"},
      {"clear-read, full disk", true, true, "ディスクがいっぱいです"},
  };
  for (const auto& c : cases) {
    ImportResult result;
    if (c.full_disk) {
      testing::TempDataFile full;
      full.AddWord("犬", "いぬ", "名詞");
      const std::string full_before = testing::TableDump(full.path());
      testing::FillTheDisk(store::StoreTestAccess::Database(full.store()));
      StringByteSource source(BigList());
      result = ImportWordList(full.store(), source, c.clear_first);
      EXPECT_TRUE(testing::TableDump(full.path()) == full_before) << c.name;
    } else {
      testing::WriteLock lock(file.path());
      result = Read(BigList(), c.clear_first);
    }
    EXPECT_EQ(result.status, ImportStatus::kStoreFailed) << c.name;
    EXPECT_NE(ImportMessage(result, "f").find(c.reason), std::string::npos)
        << c.name << ": " << ImportMessage(result, "f");
    EXPECT_TRUE(testing::TableDump(file.path()) == before) << c.name;
    EXPECT_EQ(PragmasOf(db()), pragmas) << c.name;
    testing::ExpectIndexAgreesWithSql(db(), c.name);
  }
}

// A read leaves the copying of its pages into the file to later; it must
// still happen, or every read would add its pages to the WAL anew.
TEST_F(WordListBulkTest, TheWalDoesNotGrowReadAfterRead) {
  const std::filesystem::path wal = file.path() + "-wal";
  std::uintmax_t first = 0;
  for (int read = 0; read < 3; ++read) {
    ASSERT_EQ(Read(BigList(), true).status, ImportStatus::kDone) << read;
    if (read == 0) first = std::filesystem::file_size(wal);
  }
  EXPECT_LT(std::filesystem::file_size(wal), first * 3 / 2);
  EXPECT_EQ(db().CountWords(), kLines + 1);
}

TEST(ProgressText, SaysWhatIsDoneAndHowFar) {
  const struct {
    ProgressStep step;
    const char* text;
  } cases[] = {
      {{ProgressStep::Stage::kReading, 8192, 0},
       "ファイルを読んでいます（8,192行）"},
      {{ProgressStep::Stage::kStoring, 4096, 1000001},
       "言葉の表に登録しています（4,096／1,000,001語）"},
      {{ProgressStep::Stage::kWriting, 999, 999},
       "ファイルに書いています（999／999語）"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressText(c.step), c.text);
}

// The store refuses one row in the middle of a statement of many rows: the
// message names its line, and nothing is left of the rows before it.
TEST_F(WordListBulkTest, ARefusalWhileStoringNamesItsLineAndChangesNothing) {
  store::StoreTestAccess::Database(db()).exec(
      "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.Ｔ言葉 "
      "WHEN NEW.言葉 = '語5000' BEGIN SELECT RAISE(ABORT, 'no'); END");
  const Pragmas pragmas = PragmasOf(db());
  const std::string before = testing::TableDump(file.path());
  for (const Upkeep& upkeep : kUpkeeps) {
    SCOPED_TRACE(upkeep.name);
    for (bool clear_first : {false, true}) {
      const ImportResult result =
          Read(BigList(), clear_first, {}, upkeep.limits);
      EXPECT_EQ(result.status, ImportStatus::kStoreFailed) << clear_first;
      EXPECT_EQ(result.line, 5002) << clear_first;
      EXPECT_EQ(ImportMessage(result, "f"),
                "読込みに失敗しました\r5002行目の言葉を登録できませんでした。"
                "データファイルが受け付けない値です。"
                "\r言葉の表は読込みの前のままです");
      EXPECT_TRUE(testing::TableDump(file.path()) == before) << clear_first;
      EXPECT_EQ(PragmasOf(db()), pragmas) << clear_first;
      testing::ExpectIndexAgreesWithSql(db(), "after a refusal");
    }
  }
}

TEST_F(WordListBulkTest, OlderFilesLoseTheDrawIndexesAtTheFirstRead) {
  auto indexes = [&] {
    return store::StoreTestAccess::Database(db())
        .execAndGet(
            "SELECT count(*) FROM sqlite_master WHERE name IN "
            "('Ｔ言葉_頭', 'Ｔ言葉_音')")
        .getInt();
  };
  store::StoreTestAccess::Database(db()).exec(
      "CREATE INDEX Ｔ言葉_頭 ON Ｔ言葉 (substr(読み, 1, 1), 文字数, 品詞);"
      "CREATE INDEX Ｔ言葉_音 ON Ｔ言葉 (発音数, 季語, 品詞)");
  EXPECT_EQ(Read(BigList(), true,
                 [](const ProgressStep& s) {
                   return s.stage != ProgressStep::Stage::kStoring;
                 })
                .status,
            ImportStatus::kStopped);
  EXPECT_EQ(indexes(), 2) << "a stopped read changes nothing";
  EXPECT_EQ(Read(BigList(), true).status, ImportStatus::kDone);
  EXPECT_EQ(indexes(), 0);
}

TEST_F(WordListBulkTest, AStoppedSaveLeavesTheFileAsItWas) {
  ASSERT_EQ(Read(BigList(), false).status, ImportStatus::kDone);
  const std::string old_path = (dir.path() / "OLD.TXT").string();
  std::ofstream(old_path, std::ios::binary) << "old words";
  const std::string new_path = (dir.path() / "NEW.TXT").string();
  const struct {
    const std::string& path;
    const char* message;
  } cases[] = {
      {old_path, "保存を中止しました\r前からあるファイルはそのままです"},
      {new_path, "保存を中止しました\rファイルは作られていません"},
  };
  for (const auto& c : cases) {
    int calls = 0;
    const ExportResult result =
        ExportWordList(db(), c.path, [&](const ProgressStep& step) {
          EXPECT_EQ(step.stage, ProgressStep::Stage::kWriting);
          EXPECT_EQ(step.total, kLines + 3);
          return ++calls < 2;
        });
    EXPECT_EQ(result.status, ExportStatus::kStopped) << c.path;
    EXPECT_EQ(ExportMessage(result, c.path), c.message);
  }
  EXPECT_EQ(ReadFile(old_path), "old words");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"OLD.TXT"});
}

TEST_F(WordListBulkTest, ASaveInBatchesNamesTheRowThatCannotBeWritten) {
  ASSERT_EQ(Read(BigList(), false).status, ImportStatus::kDone);
  // Past the store's own check, as another program could write it.
  store::StoreTestAccess::Database(db()).exec(
      "UPDATE Ｔ言葉 SET 言葉 = '語🐶' WHERE 言葉 = '語7000'");
  StringByteSink sink;
  const ExportResult result = WriteWordList(db(), true, sink);
  EXPECT_EQ(result.status, ExportStatus::kUnencodable);
  EXPECT_EQ(result.word, "語🐶");
  EXPECT_EQ(result.reading, "ね");
}

// The batches are converted beside the reading of later rows: whichever
// fault comes first in key order is the one named, a row Shift_JIS cannot
// carry or one holding a quote.
TEST_F(WordListBulkTest, ASaveNamesTheFirstFaultInKeyOrder) {
  ASSERT_EQ(Read(BigList(), false).status, ImportStatus::kDone);
  const struct {
    const char* name;
    const char* early;  // the word of the first row (い), and of a late one
    const char* late;   // (ねか), both past the store's own check
    ExportStatus status;
    const char* named;
  } kCases[] = {
      {"no code, then a quote", "語🐶", "語\"", ExportStatus::kUnencodable,
       "語🐶"},
      {"a quote, then no code", "語\"", "語🐶", ExportStatus::kUnwritableMark,
       "語\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SQLite::Statement change(store::StoreTestAccess::Database(db()),
                             "UPDATE Ｔ言葉 SET 言葉 = ?2 WHERE 言葉 = ?1");
    change.bind(1, "語0");
    change.bind(2, c.early);
    change.exec();
    change.reset();
    change.bind(1, "語9997");
    change.bind(2, c.late);
    change.exec();
    StringByteSink sink;
    const ExportResult result = WriteWordList(db(), true, sink);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.word, c.named);
    // Back for the next case.
    change.reset();
    change.bind(1, c.early);
    change.bind(2, "語0");
    change.exec();
    change.reset();
    change.bind(1, c.late);
    change.bind(2, "語9997");
    change.exec();
  }
}

}  // namespace
}  // namespace wadorimina::word_list
