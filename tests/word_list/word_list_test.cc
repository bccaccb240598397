// Word-list files: the line format, CP932, the three-word fixture written
// and read back, hand-written files, line ends, and imports that stop
// halfway leaving the word table as it was.
#include "word_list/word_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "reading/cp932.h"
#include "store/word_records.h"
#include "support/faults.h"
#include "support/temp_data_file.h"
#include "word_list/list_bytes.h"

namespace wadorimina::word_list {
namespace {

using store::Text;
using store::WordRow;

// The three words of the fixture.
void AddFixture(testing::TempDataFile& file) {
  // Inserted in the order of their readings, which is the order the exports are expected to list
  // them in. The first has no season word, so the fixture covers a missing value as well as a
  // present one.
  file.AddWord("犬", "いぬ", "名詞");
  file.AddWord("桜", "さくら", "名詞", "春");
  file.AddWord("林檎", "りんご", "名詞", "秋");
}

// Kept here in UTF-8 and passed through Sjis() before it is compared with written bytes. Each
// field is quoted, each line ends in CR LF, and a missing season word is an empty quoted field,
// not a dropped one.
const char kNormalFixture[] =
    "\"読み\",\"言葉\",\"品詞\",\"季語\"\r\n"
    "\"いぬ\",\"犬\",\"名詞\",\"\"\r\n"
    "\"さくら\",\"桜\",\"名詞\",\"春\"\r\n"
    "\"りんご\",\"林檎\",\"名詞\",\"秋\"\r\n";

// One row as one string, so that a failed comparison can be read: 犬 of the fixture gives
// "いぬ/犬/名詞/<Null>/2/2". "<Null>" keeps a missing value apart from an empty string, a difference
// the import tests rely on.
std::string Describe(const WordRow& row) {
  return row.reading + "/" + row.word + "/" +
         row.part_of_speech.value_or("<Null>") + "/" +
         row.season_word.value_or("<Null>") + "/" + std::to_string(row.chars) +
         "/" + std::to_string(row.sounds);
}

// A snapshot of the whole word table, in the order ForEachWord visits it. Comparing two snapshots
// therefore checks order and count as well as contents; tests take one before an import that must
// change nothing.
std::vector<std::string> Table(store::Store& store) {
  std::vector<std::string> rows;
  store.ForEachWord([&](const WordRow& row) { rows.push_back(Describe(row)); });
  return rows;
}

// Encodes the text first, so cases can be written as plain literals. Tests that need bytes which
// are not valid Shift_JIS, or a source that breaks, build their own StringByteSource.
ImportResult Import(store::Store& store, const std::string& utf8_text,
                    bool clear_first) {
  StringByteSource source(Sjis(utf8_text));
  return ImportWordList(store, source, clear_first);
}

// Splitting neither trims nor reports missing fields: absent ones come back as "". Only the first
// four fields matter, so the open quote in 1,2,3,4,"5 is no fault, while the same quote in an
// earlier field would be.
TEST(SplitListLine, FieldsAsTheyStand) {
  struct {
    const char* name;
    const char* line;
    // Each case spells out all four entries, because one left out would be a null pointer and not
    // an empty string.
    std::array<const char*, 4> fields;
  } cases[] = {
      {"quoted fields",
       "\"いぬ\",\"犬\",\"名詞\",\"\"",
       {"いぬ", "犬", "名詞", ""}},
      {"quoted field holds commas", "\"a,b\",c", {"a,b", "c", "", ""}},
      {"bare field keeps its blanks", " いぬ , 犬", {" いぬ ", " 犬", "", ""}},
      {"fewer fields", "いぬ", {"いぬ", "", "", ""}},
      {"beyond the fourth ignored", "1,2,3,4,5,6", {"1", "2", "3", "4"}},
      {"quote closes the last field", "a,\"b\"", {"a", "b", "", ""}},
      {"quotes beyond the fourth ignored", "1,2,3,4,\"5", {"1", "2", "3", "4"}},
      {"empty line", "", {"", "", "", ""}},
      {"trailing comma", "いぬ,", {"いぬ", "", "", ""}},
  };
  for (const auto& c : cases) {
    const ListLine line = SplitListLine(c.line);
    EXPECT_FALSE(line.is_comment) << c.name;
    EXPECT_EQ(line.fault, LineFault::kNone) << c.name;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(line.fields[i], c.fields[i]) << c.name << " field " << i + 1;
    }
  }
  // Two exclamation marks at the start make a comment, and its text is not split: the comma before
  // x yields no fields. One mark alone is ordinary text.
  const ListLine comment = SplitListLine("!! 冬のことば,x");
  EXPECT_TRUE(comment.is_comment);
  EXPECT_EQ(comment.fields[0], "");
  EXPECT_FALSE(SplitListLine("! not a comment").is_comment);
}

// A quote that does not end its field would shift or drop text unseen.
TEST(SplitListLine, AQuoteOutOfPlaceSpoilsTheLine) {
  struct {
    const char* name;
    const char* line;
    LineFault fault;
  } cases[] = {
      {"unclosed", "\"いぬ,犬", LineFault::kUnclosedQuote},
      {"unclosed in a later field", "いぬ,\"犬", LineFault::kUnclosedQuote},
      {"text after the closing quote", "\"い\"ぬ\",\"犬\"",
       LineFault::kStrayQuote},
      {"quote inside a bare field", "い\"ぬ,犬", LineFault::kStrayQuote},
      {"quote at the end of a bare field", "いぬ\",犬", LineFault::kStrayQuote},
  };
  // A fault empties the fields that were already read: in いぬ,"犬 the first field is sound, yet it
  // comes back as "". A caller that overlooked the fault would find no half-read line to store.
  for (const auto& c : cases) {
    const ListLine line = SplitListLine(c.line);
    EXPECT_EQ(line.fault, c.fault) << c.name;
    EXPECT_EQ(line.fields[0], "") << c.name;
  }
}

TEST(WordListFormat, NoSeasonWordNamesAndRecords) {
  // Case does not matter and a bare XXX counts too, but the letters must end the name, so
  // a.XXX.txt is an ordinary list.
  for (const char* name : {"a.XXX", "a.xxx", "/tmp/dir/PALOWORD.xXx", "XXX"}) {
    EXPECT_TRUE(IsNoSeasonWordName(name)) << name;
  }
  for (const char* name : {"PALOWORD.TXT", "a.XX", "xx", "", "a.XXX.txt"}) {
    EXPECT_FALSE(IsNoSeasonWordName(name)) << name;
  }
  // The first argument says whether the season word is written. With true, missing values still
  // take their place as "", keeping four columns; with false the fourth column is gone even for a
  // word that has a season word, such as 桜.
  EXPECT_EQ(FormatListRecord(true, {"いぬ", "犬", std::nullopt, std::nullopt}),
            "\"いぬ\",\"犬\",\"\",\"\"\r\n");
  EXPECT_EQ(FormatListRecord(false, {"さくら", "桜", "名詞", "春"}),
            "\"さくら\",\"桜\",\"名詞\"\r\n");
}

// GoogleTest builds this anew for each test, so no test sees another's words or files. The data
// file lies outside dir, which is why tests can count the entries of dir and expect only the list
// files.
class WordListTest : public ::testing::Test {
 protected:
  store::Store& db() { return file.store(); }
  testing::TempDataFile file;
  testing::TempDir dir;
};

TEST_F(WordListTest, WritesTheFixtureInBothFormats) {
  AddFixture(file);
  StringByteSink normal;
  ExportResult result = WriteWordList(db(), true, normal);
  EXPECT_EQ(result.status, ExportStatus::kDone);
  // Counts words, not lines: the header record makes the file four lines long.
  EXPECT_EQ(result.written, 3);
  EXPECT_EQ(normal.bytes(), Sjis(kNormalFixture));

  StringByteSink short_form;
  WriteWordList(db(), false, short_form);
  // Without season words there is no header record either, so the first line is already a word. 春
  // and 秋 are dropped.
  EXPECT_EQ(short_form.bytes(), Sjis("\"いぬ\",\"犬\",\"名詞\"\r\n"
                                     "\"さくら\",\"桜\",\"名詞\"\r\n"
                                     "\"りんご\",\"林檎\",\"名詞\"\r\n"));
}

TEST_F(WordListTest, ExportPicksTheFormatByNameAndRoundTrips) {
  AddFixture(file);
  // Half-width katakana, a wave mark and a part of speech in parentheses are texts that encoding
  // or tidying up could alter on the way out and back; the comparison of snapshots below would
  // show it.
  file.AddWord("ｶﾞﾑ", "がむ", std::nullopt, std::nullopt);
  file.AddWord("～の", "～の", "(なし)", "冬");
  const std::vector<std::string> before = Table(db());

  const std::string normal = (dir.path() / "PALOWORD.TXT").string();
  EXPECT_EQ(ExportWordList(db(), normal).status, ExportStatus::kDone);
  const std::string lower = (dir.path() / "list.xxx").string();
  EXPECT_EQ(ExportWordList(db(), lower).status, ExportStatus::kDone);
  // The prefixes are counted in Shift_JIS bytes: a quote and one two-byte kana make 3, a quote and
  // the two characters of 読み make 5. The first file opens with a word, the second with the header.
  EXPECT_EQ(ReadFile(lower).substr(0, 3), Sjis("\"い"));
  EXPECT_EQ(ReadFile(normal).substr(0, 5), Sjis("\"読み"));

  std::unique_ptr<FileByteSource> source = FileByteSource::Open(normal);
  ASSERT_TRUE(source);
  // Clearing first means that the rows compared below come from the file alone; an add-read would
  // pass even if the file had lost a word. The five stored are the fixture's three and the two
  // added here.
  const ImportResult result = ImportWordList(db(), *source, true);
  EXPECT_EQ(result.status, ImportStatus::kDone);
  EXPECT_EQ(result.stored, 5);
  EXPECT_EQ(result.notice, "");
  EXPECT_EQ(ImportMessage(result, normal), "読込みました\r" + normal);
  EXPECT_EQ(Table(db()), before);

  // A no-season-word file has no header record.
  std::unique_ptr<FileByteSource> headless = FileByteSource::Open(lower);
  // The first record is taken as the header, and here it holds いぬ and not 読み. The refusal has to
  // leave the table alone although a clear was asked for.
  const ImportResult refused = ImportWordList(db(), *headless, true);
  EXPECT_EQ(refused.status, ImportStatus::kNoReading);
  EXPECT_EQ(ImportMessage(refused, lower),
            "１レコード目に\"読み\"がありません");
  EXPECT_EQ(Table(db()), before);
}

TEST_F(WordListTest, ExportRefusalsLeaveTheOldFileAndNoLeftovers) {
  const std::string path = (dir.path() / "PALOWORD.TXT").string();
  WriteFile(path, "old contents");
  struct {
    const char* name;
    const char* word;
    ExportStatus status;
  } cases[] = {
      {"no Shift_JIS code", "🐶", ExportStatus::kUnencodable},
      {"double quote inside", "\"犬\"", ExportStatus::kUnwritableMark},
  };
  for (const auto& c : cases) {
    // A fresh store for each case, with a good word beside the bad one: a single word that cannot
    // be written refuses the whole export, so no list with a gap replaces the old file.
    testing::TempDataFile data;
    data.AddWord("犬", "いぬ");
    data.AddRawWord(c.word, "わんこ");
    const ExportResult result = ExportWordList(data.store(), path);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.word, c.word) << c.name;
    const std::string message = ExportMessage(result, path);
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(message.rfind("保存できませんでした\r「", 0), 0u) << message;
    EXPECT_NE(message.find(c.word), std::string::npos) << message;
    EXPECT_EQ(ReadFile(path), "old contents") << c.name;
  }
  // The one entry is PALOWORD.TXT itself, so neither refusal left a partly written file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  // Two ways in which the target cannot be made: its parent folder does not exist, and the path is
  // itself a folder.
  const std::string nowhere = (dir.path() / "none" / "a.TXT").string();
  EXPECT_EQ(ExportWordList(db(), nowhere).status, ExportStatus::kCannotCreate);
  EXPECT_EQ(ExportWordList(db(), dir.path().string()).status,
            ExportStatus::kCannotCreate);
}

// Sorted because directory_iterator gives entries in no specified order, and the callers compare
// with a fixed list.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The save is killed halfway through writing, in a child process: the file
// it would replace is as it was, and nothing else is left beside it.
TEST_F(WordListTest, AKilledSaveLeavesNoDebris) {
  // The list must be far longer than the child's limit, or the save would finish unharmed. A line
  // such as "ご1000","語1000","名詞","" takes 29 bytes with its line end, so 5000 words come to about
  // 140 KB against 16 KiB.
  ASSERT_TRUE(db().Transact([&] {
    for (int i = 0; i < 5000; ++i) {
      const std::string n = std::to_string(i);
      db().PutWord("語" + n, "ご" + n, std::string("名詞"), std::nullopt, 2, 2);
    }
  }));
  const std::string path = (dir.path() / "PALOWORD.TXT").string();
  WriteFile(path, "old contents");
  const std::string before = testing::TableDump(file.path());
  // From here on the child must leave only by _exit or by the signal. A plain return would run the
  // test's teardown twice, and the child's copies of file and dir would be destroyed while the
  // parent still uses them.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens a store of its own instead of using the handle inherited across the fork. If
    // that fails, exit status 2 shows up in the parent's assertion message.
    auto opened = store::Store::Open(file.path());
    if (!std::holds_alternative<std::unique_ptr<store::Store>>(opened)) {
      ::_exit(2);
    }
    // The write that passes 16 KiB is where the save dies.
    ::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
    // Set after the store is open, so that opening it is not subject to the limit, and only in the
    // child: the parent's later save of the same words has to go through.
    const rlimit limit{16 * 1024, 16 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ExportWordList(*std::get<std::unique_ptr<store::Store>>(opened), path);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Death by signal proves that the save was cut short. Exit status 0 would mean that the export
  // returned, and then the checks below would say nothing about a killed save.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(ReadFile(path), "old contents");
  EXPECT_EQ(FolderEntries(dir.path()),
            std::vector<std::string>{"PALOWORD.TXT"});
  EXPECT_EQ(testing::TableDump(file.path()), before);

  // The next save goes through, and takes away a part that an earlier
  // version left under the name of a process that is gone.
  WriteFile(path + ".999999999.part", "cut");
  // Nearly the name of a leftover, but it does not end in .part. The cleanup must match the whole
  // pattern and leave this file, as the expected entries show.
  WriteFile(path + ".1.partx", "not a part");
  EXPECT_EQ(ExportWordList(db(), path).status, ExportStatus::kDone);
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::vector<std::string>{"PALOWORD.TXT", "PALOWORD.TXT.1.partx"}));
}

TEST_F(WordListTest, ASaveThroughALinkWritesTheFileItNamesAndKeepsItsMode) {
  AddFixture(file);
  const std::filesystem::path real = dir.path() / "real.TXT";
  WriteFile(real, "old contents");
  ::chmod(real.c_str(), 0600);
  const std::filesystem::path link = dir.path() / "PALOWORD.TXT";
  // The target is relative, so it is resolved from the folder of the link and not from the working
  // directory of the test.
  std::filesystem::create_symlink("real.TXT", link);

  EXPECT_EQ(ExportWordList(db(), link.string()).status, ExportStatus::kDone);
  // Replacing the path by a rename would have put a regular file where the link was. The new
  // contents have to arrive in real.TXT with the link still standing.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), Sjis(kNormalFixture));
  struct stat st;
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask drops the file type and keeps the permission bits. 0600 is narrower than what a newly
  // created file usually gets, so a replacement that did not take over the old mode would show.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A link to a file not there yet creates that file.
  const std::filesystem::path dangling = dir.path() / "new.TXT";
  std::filesystem::create_symlink("made.TXT", dangling);
  EXPECT_EQ(ExportWordList(db(), dangling.string()).status,
            ExportStatus::kDone);
  EXPECT_EQ(ReadFile(dir.path() / "made.TXT"), Sjis(kNormalFixture));

  const std::filesystem::path loop = dir.path() / "loop.TXT";
  // The link names itself, so following it never reaches a file. The export has to give up with
  // kCannotCreate, and the message names the loop as the cause.
  std::filesystem::create_symlink("loop.TXT", loop);
  const ExportResult looped = ExportWordList(db(), loop.string());
  EXPECT_EQ(looped.status, ExportStatus::kCannotCreate);
  EXPECT_EQ(
      ExportMessage(looped, "f"),
      "保存できませんでした\rファイルを作れません：f"
      "（シンボリックリンクが輪になっています）\rファイルは作られていません");
}

// Only a file that was there before can be "as it was".
TEST_F(WordListTest, AFailedSaveSaysWhetherAFileWasThereBefore) {
  file.AddRawWord("🐶", "いぬ");
  const std::string fresh = (dir.path() / "NEW.TXT").string();
  const ExportResult to_new = ExportWordList(db(), fresh);
  // existed selects the last line of the message: no file was made, or the earlier one is
  // untouched. The two halves of this test differ only in whether the target was there beforehand.
  EXPECT_FALSE(to_new.existed);
  EXPECT_EQ(ExportMessage(to_new, fresh),
            "保存できませんでした\r「🐶」（読み「いぬ」）に Shift_JIS "
            "で書けない文字があります\rファイルは作られていません");
  EXPECT_FALSE(std::filesystem::exists(fresh));

  const std::string old = (dir.path() / "OLD.TXT").string();
  WriteFile(old, "old contents");
  const ExportResult to_old = ExportWordList(db(), old);
  EXPECT_TRUE(to_old.existed);
  const std::string message = ExportMessage(to_old, old);
  // Takes the text from the last \r onwards, which is the closing line of the message together
  // with its separator.
  EXPECT_EQ(message.substr(message.rfind('\r')),
            "\r前からあるファイルはそのままです");
}

TEST_F(WordListTest, HandWrittenFileWithCommentAndOtherColumnOrder) {
  // The comment is passed over before the header is looked for, and the header then assigns
  // columns by name, so 冬,ゆき,雪 has its reading second. An empty field becomes a null season word,
  // and the absent 品詞 column is reported in the notice.
  const ImportResult result = Import(db(),
                                     "!! 冬のことば\r\n"
                                     "季語,読み,言葉\r\n"
                                     "冬,ゆき,雪\r\n"
                                     ",かさ,傘\r\n",
                                     false);
  EXPECT_EQ(result.status, ImportStatus::kDone);
  EXPECT_EQ(result.notice, "品詞なしで");
  EXPECT_EQ(ImportMessage(result, "f"), "品詞なしで読込みました\rf");
  EXPECT_EQ(Table(db()), (std::vector<std::string>{
                             "かさ/傘/<Null>/<Null>/2/2",
                             "ゆき/雪/<Null>/冬/2/2",
                         }));
}

TEST_F(WordListTest, HeaderRecords) {
  struct {
    const char* name;
    const char* text;
    ImportStatus status;
    const char* notice;
  } cases[] = {
      {"word before reading", "\"言葉\",\"読み\"\r\n犬,いぬ\r\n",
       ImportStatus::kDone, "品詞なし季語なしで"},
      {"comments before and between", "!!a\r\n!!b\r\n読み,言葉,季語\r\n!!c\r\n",
       ImportStatus::kDone, "品詞なしで"},
      {"name twice takes the later", "読み,言葉,季語,季語\r\n",
       ImportStatus::kDone, "品詞なしで"},
      {"no reading", "言葉,品詞\r\n", ImportStatus::kNoReading, ""},
      {"no word", "読み,品詞\r\n", ImportStatus::kNoWord, ""},
      {"empty file", "", ImportStatus::kNoReading, ""},
      {"reading beyond the fourth field", "a,b,c,言葉,読み\r\n",
       ImportStatus::kNoReading, ""},
  };
  // Each import asks for a clear, so a refused header must be noticed in time for 犬 to survive. In
  // a,b,c,言葉,読み the reading is the fifth field, beyond the four that are split, and counts as
  // absent.
  for (const auto& c : cases) {
    testing::TempDataFile data;
    data.AddWord("犬", "いぬ", "名詞");
    const ImportResult result = Import(data.store(), c.text, true);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.notice, c.notice) << c.name;
    // An accepted header has rightly replaced the old row, so only the refusals are compared with
    // it.
    if (c.status == ImportStatus::kDone) continue;
    EXPECT_EQ(Table(data.store()),
              std::vector<std::string>{"いぬ/犬/名詞/<Null>/2/2"})
        << c.name;
  }
  ImportResult no_word;
  no_word.status = ImportStatus::kNoWord;
  EXPECT_EQ(ImportMessage(no_word, "f"), "１レコード目に\"言葉\"がありません");
}

TEST_F(WordListTest, AFileInUtf8IsRefusedWithAHint) {
  AddFixture(file);
  for (const char* text : {kNormalFixture, "読み,言葉\r\nかめ,亀\r\n"}) {
    StringByteSource source(text);  // the UTF-8 bytes themselves
    const ImportResult result = ImportWordList(db(), source, true);
    // Which error the misread bytes cause is left open, because it depends on the text. What is
    // fixed is that the import fails, carries the hint and keeps the three words.
    EXPECT_NE(result.status, ImportStatus::kDone) << text;
    EXPECT_TRUE(result.in_utf8) << text;
    EXPECT_NE(ImportMessage(result, "f").find("UTF-8 で書かれているようです"),
              std::string::npos)
        << ImportMessage(result, "f");
    EXPECT_EQ(db().CountWords(), 3);
  }
  // A Shift_JIS failure gets no such hint.
  StringByteSource sjis(Sjis("読み,言葉\r\n") + "\x82\xFF\r\n");
  // 0x82 opens a two-byte character that 0xFF cannot complete, and 0xFF occurs nowhere in UTF-8,
  // so the bytes are wrong in both encodings.
  EXPECT_FALSE(ImportWordList(db(), sjis, true).in_utf8);
}

TEST_F(WordListTest, ClearReadWithHeaderOnlyEmptiesTheTable) {
  AddFixture(file);
  // A header with no records is a complete list of no words, unlike an empty file, which is
  // refused for want of a header.
  const ImportResult result = Import(db(), "読み,言葉,品詞,季語\r\n", true);
  EXPECT_EQ(result.status, ImportStatus::kDone);
  EXPECT_EQ(db().CountWords(), 0);
}

TEST_F(WordListTest, EveryLineEndEndsALine) {
  struct {
    const char* name;
    const char* text;
    int skipped;
  } cases[] = {
      {"CR LF", "読み,言葉\r\nいぬ,犬\r\nねこ,猫\r\n", 0},
      {"LF alone", "読み,言葉\nいぬ,犬\nねこ,猫\n", 0},
      {"CR alone", "読み,言葉\rいぬ,犬\rねこ,猫\r", 0},
      {"no line end at the end", "読み,言葉\r\nいぬ,犬\r\nねこ,猫", 0},
      // Empty lines are lines without a reading, and are counted so.
      {"empty lines between",
       "読み,言葉\r\n\r\nいぬ,犬\r\n\r\n\r\nねこ,猫\r\n\r\n", 4},
  };
  // CR LF must count as one line end: taken as two, the first case would report 3 skipped lines
  // instead of 0. A line end at the very end opens no further line. In the last case the empty
  // lines number 1 after the header, 2 after いぬ and 1 after ねこ, 4 in all.
  for (const auto& c : cases) {
    testing::TempDataFile data;
    const ImportResult result = Import(data.store(), c.text, true);
    EXPECT_EQ(result.status, ImportStatus::kDone) << c.name;
    EXPECT_EQ(result.skipped, c.skipped) << c.name;
    EXPECT_EQ(Table(data.store()), (std::vector<std::string>{
                                       "いぬ/犬/<Null>/<Null>/2/2",
                                       "ねこ/猫/<Null>/<Null>/2/2",
                                   }))
        << c.name;
  }
}

TEST_F(WordListTest, RecordsAreTakenAsTheyStand) {
  const ImportResult result = Import(db(),
                                     "読み,言葉,品詞,季語\r\n"
                                     "きゃべつ,キャベツ\r\n"
                                     " こｰひｰ ,\"珈琲,です\",(なし),　\r\n"
                                     ",空の読み,名詞\r\n"
                                     "   ,\r\n"
                                     "からのことば,   ,名詞\r\n",
                                     false);
  EXPECT_EQ(result.status, ImportStatus::kDone);
  // Stored are the first two records; skipped are the one with an empty reading, the one with a
  // blank reading and the one with a blank word.
  EXPECT_EQ(result.stored, 2);
  EXPECT_EQ(result.skipped, 3);
  // Blanks around a reading are kept and counted, giving 6 characters, but a season word of one
  // full-width space becomes null. きゃべつ has 4 characters and 3 sounds, as ゃ adds none of its own.
  EXPECT_EQ(Table(db()), (std::vector<std::string>{
                             " こｰひｰ /珈琲,です/(なし)/<Null>/6/6",
                             "きゃべつ/キャベツ/<Null>/<Null>/4/3",
                         }));
  EXPECT_EQ(ImportMessage(result, "f"),
            "読込みました\rf\r（読みか言葉のない 3 行は読み飛ばしました）");
}

TEST_F(WordListTest, EverySkippedLineIsCounted) {
  AddFixture(file);
  // Three lines, each without a usable reading: empty quotes, blanks in quotes, and nothing at
  // all. The second has a word, which does not save it.
  const char kSkipped[] = "\"\",\"\"\r\n\"  \",\"いいい\"\r\n\r\n";
  ImportResult added =
      Import(db(), std::string("読み,言葉,品詞,季語\r\n") + kSkipped, false);
  EXPECT_EQ(added.status, ImportStatus::kDone);
  EXPECT_EQ(added.skipped, 3);
  EXPECT_EQ(db().CountWords(), 3);
  // A clear-read that stores nothing says why the table is now empty.
  ImportResult cleared =
      Import(db(), std::string("読み,言葉,品詞,季語\r\n") + kSkipped, true);
  EXPECT_EQ(db().CountWords(), 0);
  EXPECT_EQ(ImportMessage(cleared, "f"),
            "読込みました\rf\r（読みか言葉のない 3 行は読み飛ばしました）");
}

// A reading that is not kana, or in half-width katakana, is stored as it
// stands; the check names it first, and does not fail for it.
TEST_F(WordListTest, TheCheckWarnsOfReadingsThatAreNotKanaAndStillPasses) {
  const struct {
    const char* reading;
    const char* warning;  // "" for none
  } cases[] = {
      {"いぬ", ""},
      {"イヌ", ""},
      {"らーめん", ""},
      {"inu", "はかなではありません"},
      {"123", "はかなではありません"},
      {"xx", "はかなではありません"},
      {"いぬ1", "はかなではありません"},
      {"ｲﾇ", "は半角カタカナです"},
      {"ｶﾞﾑ", "は半角カタカナです"},
  };
  std::string list = "読み,言葉\r\n";
  // The word is the same throughout and only the reading differs, so no pair occurs twice and the
  // clear-read further down does not stop at a duplicate.
  for (const auto& c : cases) list += std::string(c.reading) + ",語\r\n";
  StringByteSource source(Sjis(list));
  const ListCheck check = CheckWordList(source, true, "f");
  EXPECT_EQ(check.failures, 0);
  EXPECT_EQ(check.words, static_cast<int>(std::size(cases)));
  int warned = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.reading);
    const int line = static_cast<int>(i) + 2;
    const auto problem =
        std::find_if(check.problems.begin(), check.problems.end(),
                     [&](const ListProblem& p) { return p.line == line; });
    if (*c.warning == 0) {
      EXPECT_EQ(problem, check.problems.end());
      continue;
    }
    ++warned;
    ASSERT_NE(problem, check.problems.end());
    EXPECT_TRUE(problem->warning);
    EXPECT_FALSE(problem->skipped);
    EXPECT_EQ(problem->reason, std::to_string(line) + "行目の読み「" +
                                   c.reading + "」" + c.warning +
                                   "（このまま登録されます）");
  }
  EXPECT_EQ(check.warnings, warned);

  ASSERT_EQ(Import(db(), list, true).status, ImportStatus::kDone);
  for (const auto& c : cases) {
    // One word for each reading, although いぬ, イヌ and ｲﾇ sound alike: neither storing nor looking
    // up folds one script into another.
    EXPECT_EQ(db().WordsWithReading(c.reading).size(), 1u) << c.reading;
  }
}

TEST_F(WordListTest, AddReadChangesKnownWordsOnlyInTheColumnsTheFileHas) {
  file.AddWord("犬", "いぬ", "名詞", "春");
  file.AddWord("猫", "ねこ", "名詞", "冬");
  EXPECT_EQ(Import(db(), "読み,言葉,季語\r\nいぬ,犬,\r\nねこ,猫,夏\r\n", false)
                .status,
            ImportStatus::kDone);
  // The file has a 季語 column, so its empty field wipes 春 from 犬. It has no 品詞 column, so 名詞 stays:
  // an absent column means no change, an empty field means no value.
  EXPECT_EQ(Table(db()), (std::vector<std::string>{
                             "いぬ/犬/名詞/<Null>/2/2",
                             "ねこ/猫/名詞/夏/2/2",
                         }));
  // Twice in one add-read: the later line wins.
  EXPECT_EQ(Import(db(), "読み,言葉,品詞\r\nいぬ,犬,a\r\nいぬ,犬,b\r\n", false)
                .status,
            ImportStatus::kDone);
  // Only an add-read lets a repeated pair through; the same repetition in a clear-read stops the
  // import as kDuplicate.
  EXPECT_EQ(db().FindWord("いぬ", "犬")->part_of_speech, Text("b"));
}

// Each import stops at line 3; the table must be as it was, even after the
// clear of a clear-read.
TEST_F(WordListTest, AFailureHalfwayLeavesTheTableAsItWas) {
  std::string fifty_one;
  for (int i = 0; i < 51; ++i) fifty_one += "あ";
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "あ";
  struct {
    const char* name;
    // Already encoded, because some cases append bytes that Sjis() could not produce from valid
    // text.
    std::string bytes;
    bool clear_first;
    ImportStatus status;
    const char* reason;
  } cases[] = {
      {"pair twice in a clear-read",
       Sjis("読み,言葉\r\nかめ,亀\r\nかめ,亀\r\n"), true,
       ImportStatus::kDuplicate, "3行目の「かめ」「亀」は前の行にもあります"},
      {"reading wider than its column",
       Sjis("読み,言葉\r\n" + fifty + ",a\r\n" + fifty_one + ",b\r\n"), true,
       ImportStatus::kTooLong, "3行目の読みが長すぎます（50文字まで）"},
      {"half-width reading wider than its column, a byte a character",
       Sjis("読み,言葉\r\n" + std::string(50, 'a') + ",a\r\n" +
            std::string(51, 'a') + ",b\r\n"),
       true, ImportStatus::kTooLong, "3行目の読みが長すぎます（50文字まで）"},
      {"season word wider than its column",
       Sjis("読み,言葉,季語\r\nかめ,亀\r\nかに,蟹,あいうえおかきくけこさ\r\n"),
       false, ImportStatus::kTooLong, "3行目の季語が長すぎます（10文字まで）"},
      {"bytes that are not CP932",
       Sjis("読み,言葉\r\nかめ,亀\r\n") + "\x82\xFF,x\r\n", true,
       ImportStatus::kBadCharacters, "3行目に Shift_JIS でない文字があります"},
      {"unclosed quote, the only record",
       Sjis("読み,言葉\r\n\r\n\"かめ,亀\r\n"), true,
       ImportStatus::kUnclosedQuote, "3行目の \" が閉じていません"},
      {"quote inside a field",
       Sjis("読み,言葉,品詞,季語\r\nかめ,亀\r\n\"い\"ぬ\",\"犬\",\"名詞\",\"("
            "なし)\"\r\n"),
       false, ImportStatus::kStrayQuote,
       "3行目に、欄の区切りでない \" があります"},
      {"tab inside a word", Sjis("読み,言葉\r\nかめ,亀\r\nいぬ,犬\tです\r\n"),
       true, ImportStatus::kUnwritable,
       "3行目の言葉に改行か制御文字があります"},
      {"a line of 70,000 commas",
       Sjis("読み,言葉\r\nかめ,亀\r\n") + std::string(70000, ',') + "\r\n",
       true, ImportStatus::kLineTooLong,
       "3行目が長すぎます（1行は64Kバイトまで）"},
  };
  for (const auto& c : cases) {
    testing::TempDataFile data;
    AddFixture(data);
    const std::vector<std::string> before = Table(data.store());
    StringByteSource source(c.bytes);
    const ImportResult result =
        ImportWordList(data.store(), source, c.clear_first);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.line, 3) << c.name;
    EXPECT_EQ(ImportMessage(result, "f"),
              std::string("読込みに失敗しました\r") + c.reason +
                  "\r言葉の表は読込みの前のままです")
        << c.name;
    EXPECT_EQ(Table(data.store()), before) << c.name;
  }
}

TEST_F(WordListTest, ALineAtTheBoundIsReadAndOneByteMoreIsNot) {
  std::string at_bound = Sjis("かめ,亀,");
  // The prefix takes 8 bytes, and the filler brings the line to exactly kMaxLineBytes. It falls in
  // a third field that the header does not name, so no column width can interfere with the test of
  // line length.
  at_bound += std::string(kMaxLineBytes - at_bound.size(), 'x');
  ASSERT_EQ(at_bound.size(), kMaxLineBytes);
  // The CR LF comes on top of the bound, so line ends are not counted in the length.
  StringByteSource fits(Sjis("読み,言葉\r\n") + at_bound + "\r\n");
  EXPECT_EQ(ImportWordList(db(), fits, true).status, ImportStatus::kDone);
  StringByteSource over(Sjis("読み,言葉\r\n") + at_bound + "x");
  const ImportResult result = ImportWordList(db(), over, true);
  EXPECT_EQ(result.status, ImportStatus::kLineTooLong);
  EXPECT_EQ(result.line, 2);
}

// Only regular files are read: /dev/zero never ends and a FIFO waits for a
// writer for ever.
TEST_F(WordListTest, OnlyRegularFilesAreRead) {
  AddFixture(file);
  const std::vector<std::string> before = Table(db());
  const std::string fifo = (dir.path() / "PIPE.TXT").string();
  // Nothing ever opens the other end, so an import that simply opened this path for reading would
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.path().string();
  struct {
    const char* name;
    std::string path;
    ImportStatus status;
    std::string reason;
  } cases[] = {
      {"device", "/dev/zero", ImportStatus::kNotRegular,
       "/dev/zero "
       "はふつうのファイルではありません（装置やパイプは読めません）"},
      {"FIFO", fifo, ImportStatus::kNotRegular,
       fifo + " はふつうのファイルではありません（装置やパイプは読めません）"},
      {"folder", folder, ImportStatus::kFolder,
       folder + " はファイルではなく、フォルダーです"},
      {"missing", folder + "/gone.TXT", ImportStatus::kCannotOpen,
       "ファイルを開けません：" + folder + "/gone.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This form takes a path and opens it itself, so the refusal can tell a folder, a device and a
    // missing file apart, where FileByteSource::Open gives only a null pointer.
    const ImportResult result = ImportWordListFile(db(), c.path, true);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(ImportMessage(result, c.path),
              "読込みに失敗しました\r" + c.reason +
                  "\r言葉の表は読込みの前のままです");
    EXPECT_EQ(Table(db()), before);
  }
}

TEST_F(WordListTest, AFileThatBreaksWhileReadLeavesTheTableAsItWas) {
  AddFixture(file);
  const std::vector<std::string> before = Table(db());
  const std::string bytes =
      Sjis("読み,言葉\r\nかめ,亀\r\nかに,蟹\r\nたこ,蛸\r\n");
  // The source fails 4 bytes before the end, inside the line for たこ. By then two whole records
  // have been delivered, so the import has had work to undo.
  StringByteSource source(bytes, bytes.size() - 4);
  const ImportResult result = ImportWordList(db(), source, true);
  EXPECT_EQ(result.status, ImportStatus::kReadFailed);
  EXPECT_EQ(Table(db()), before);
  EXPECT_EQ(FileByteSource::Open((dir.path() / "missing.TXT").string()),
            nullptr);
  EXPECT_EQ(FileByteSource::Open(dir.path().string()), nullptr);
}

}  // namespace
}  // namespace wadorimina::word_list
