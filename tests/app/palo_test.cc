// palo on small data files made here: the call's parsing, word lists in and
// out, repeatable haiku, a game through standard input, and the statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <regex>
#include <sstream>

#include "app/palo/command_line.h"
#include "app/palo/commands.h"
#include "reading/cp932.h"
#include "reading/kana.h"
#include "store/store_test_access.h"
#include "support/faults.h"
#include "support/temp_data_file.h"
#include "word_list/word_list.h"

namespace wadorimina::palo {
namespace {

// Most tests here run the whole command inside the test process: Palo feeds RunPalo its arguments
// and an input text through string streams and returns the exit status with both output texts as
// an Outcome. A typical test fills a temporary data file, closes it, makes one or more calls, then
// checks the status, the texts and the reopened data. Faults and other folders are put in through
// the Environment given to a call. Two kinds of test go another way: the parser test calls
// ParseCommandLine directly, and the memory-limit test starts the installed program through the
// shell.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// A home of its own, so that --data-folder never reaches the real one.
Environment TestEnvironment() {
  // The folder is static, so every call hands out the same home and the folder lives until the
  // process ends. The Environment itself is new each time, so a test may change its fields without
  // touching another test.
  static const testing::TempDir home;
  Environment environment;
  environment.surroundings.home = home.path().string();
  return environment;
}

// The default environment is made anew for each call that leaves it out. Tests may put a
// std::filesystem::path among the arguments, because a path converts to std::string by itself on
// POSIX systems.
Outcome Palo(std::vector<std::string> args, const std::string& input = "",
             const Environment& environment = TestEnvironment()) {
  std::istringstream in(input);
  std::ostringstream out, err;
  Terminal terminal{in, out, err};
  Outcome run;
  run.status = RunPalo(args, terminal, environment);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Binary mode keeps the CR LF pairs and CP932 bytes as they are, which the byte comparisons need.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PaloCommandLineTest, CallsAndWrongCalls) {
  // In a right call the error must be exactly empty and the command must match; in a wrong call
  // only the part of the message is looked for. The last rows fix how --data-folder takes its
  // value: "d" becomes the folder, "stats" stays the command, and an equals sign with nothing
  // after it is an error.
  const struct {
    std::vector<std::string> args;
    Command command;
    std::string error_part;  // empty: a right call
  } kCases[] = {
      {{"import", "a.txt"}, Command::kImport, ""},
      {{"import", "--clear", "a.txt"}, Command::kImport, ""},
      {{"--data", "x.mdb", "export", "a.txt"}, Command::kExport, ""},
      {{"haiku", "--count=3", "--seed", "9"}, Command::kHaiku, ""},
      {{"--seed", "9", "play"}, Command::kPlay, ""},
      {{"stats", "--help"}, Command::kStats, ""},
      {{"--help"}, Command::kNone, ""},
      {{}, Command::kNone, "コマンドがありません"},
      {{"dance"}, Command::kNone, "知らないコマンドです: dance"},
      {{"stats", "--fast"}, Command::kStats, "知らないオプションです: --fast"},
      {{"import"}, Command::kImport, "単語ファイルの名前がありません"},
      {{"export", "a", "b"}, Command::kExport, "余分な引数です: b"},
      {{"export", "--clear", "a"},
       Command::kExport,
       "--clear は import と check"},
      {{"haiku", "--count", "0"}, Command::kHaiku, "--count には"},
      {{"haiku", "--count", "x"}, Command::kHaiku, "--count には"},
      {{"haiku", "--count"}, Command::kHaiku, "--count には"},
      {{"stats", "--seed", "1"}, Command::kStats, "--seed は haiku と play"},
      {{"play", "--seed", "-1"}, Command::kPlay, "--seed には"},
      {{"stats", "--data"}, Command::kStats, "--data には"},
      {{"--version"}, Command::kNone, ""},
      {{"import", "-"}, Command::kImport, ""},
      {{"--data-folder", "stats"}, Command::kStats, ""},
      {{"stats", "--data-folder"}, Command::kStats, ""},
      {{"--data-folder", "d", "play"}, Command::kPlay, ""},
      {{"--data-folder=", "stats"}, Command::kStats, "--data-folder= のあと"},
      {{"--data", "x", "--data-folder", "stats"},
       Command::kStats,
       "どちらか一つだけ"},
  };
  for (const auto& c : kCases) {
    std::string joined;
    // The joined arguments name the failing row, since the rows have no names of their own.
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Parsed parsed = ParseCommandLine(c.args);
    if (c.error_part.empty()) {
      EXPECT_EQ(parsed.error, "");
      EXPECT_EQ(parsed.call.command, c.command);
    } else {
      EXPECT_NE(parsed.error.find(c.error_part), std::string::npos)
          << parsed.error;
    }
  }
  // Covers the form with an equals sign and shows that the file name is found after the options,
  // with all three values kept apart.
  const Parsed full =
      ParseCommandLine({"import", "--clear", "--data=d.mdb", "w.txt"});
  EXPECT_TRUE(full.call.clear);
  EXPECT_EQ(full.call.data, "d.mdb");
  EXPECT_EQ(full.call.file, "w.txt");
  // The folder is optional: a command or an option after it is none.
  EXPECT_EQ(ParseCommandLine({"--data-folder", "stats"}).call.data_folder, "");
  EXPECT_EQ(ParseCommandLine({"--data-folder", "--help"}).call.data_folder, "");
  EXPECT_EQ(ParseCommandLine({"--data-folder", "d", "stats"}).call.data_folder,
            "d");
  EXPECT_EQ(ParseCommandLine({"--data-folder=d", "stats"}).call.data_folder,
            "d");
  // data_folder has three states: unset when the option is absent, as here, empty when it is given
  // without a name, and otherwise the name. Code that treats unset and empty alike would lose the
  // choice of the default folder.
  EXPECT_FALSE(ParseCommandLine({"stats"}).call.data_folder);
}

TEST(PaloTest, AWrongCallIsStatusTwoAndTouchesNothing) {
  testing::TempDir dir;
  // The path lies in an empty folder, so a file found there after the call could only have been
  // made by the call.
  const std::string data = (dir.path() / "PALODT.MDB").string();
  const Outcome run = Palo({"--data", data, "stats", "--nope"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("知らないオプションです"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(PaloTest, AMissingDataFileIsStatusOneAndNoFileIsMade) {
  testing::TempDir dir;
  const std::string data = (dir.path() / "PALODT.MDB").string();
  // The commands share one folder, so the absence of the file is checked after each of them; a
  // file left by one would change what the next one meets.
  for (const char* command : {"stats", "haiku", "play"}) {
    SCOPED_TRACE(command);
    const Outcome run = Palo({"--data", data, command});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_NE(run.err.find("データファイルを開けません"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

TEST(PaloTest, HelpAndVersionNeedNoDataFile) {
  // The data path cannot be opened, so status 0 shows that help is answered before the data file
  // is needed, even with a command that plays on it.
  const Outcome run = Palo({"--data", "/nowhere/PALODT.MDB", "play", "--help"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_NE(run.out.find("palo play"), std::string::npos);
  EXPECT_NE(run.out.find("--data-folder"), std::string::npos);
  const Outcome version = Palo({"--data", "/nowhere/PALODT.MDB", "--version"});
  EXPECT_EQ(version.status, kExitOk);
  // Compared as a whole, so any extra line on standard output fails the test.
  EXPECT_EQ(version.out, "palo (ワドリミナ) 2.0a\n");
  EXPECT_EQ(version.err, "");
}

TEST(PaloTest, AMissingDataFileHereNamesTheDataFolderOption) {
  testing::TempDir dir;
  // The working folder belongs to the whole process. It is changed for the one call only and put
  // back before the checks, so later tests do not run in a folder that has been removed.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const Outcome run = Palo({"stats"});
  std::filesystem::current_path(here);
  EXPECT_EQ(run.status, kExitFailed);
  // A second TestEnvironment gives the same path that the call used, because both share the static
  // home.
  const std::string folder_file =
      (app::DefaultDataFolder(TestEnvironment().surroundings) / "PALODT.MDB")
          .string();
  EXPECT_NE(run.err.find("データファイルを開けません。\nPALODT.MDB\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("（" + folder_file + "）は、palo --data-folder で"),
            std::string::npos)
      << run.err;
  // A file named on the command line is the person's own choice.
  const Outcome named =
      Palo({"--data", (dir.path() / "PALODT.MDB").string(), "stats"});
  EXPECT_EQ(named.err.find("--data-folder"), std::string::npos) << named.err;
}

TEST(PaloTest, TheDataFolderIsTheFileOfTheProgramStartedFromTheMenu) {
  testing::TempDataFile installed;  // the data file that came with palo
  installed.AddWord("犬", "いぬ", "名詞");
  installed.Close();
  testing::TempDir home;
  Environment environment;
  environment.surroundings.home = home.path().string();
  // The folder of the temporary data file plays the part of the program's own folder, from which
  // the first copy is taken.
  environment.surroundings.program_dir = installed.dir();
  const auto folder = home.path() / ".local/share/wadorimina";
  const auto list = home.path() / "list.txt";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before palo reads it. The other word lists written in this way rely on the same thing.
  std::ofstream(list, std::ios::binary)
      << *reading::Utf8ToCp932("\"読み\",\"言葉\"\r\n\"ねこ\",\"猫\"\r\n");

  // The first use copies the installed file, as the program's first start.
  const Outcome read =
      Palo({"--data-folder", "import", list.string()}, "", environment);
  EXPECT_EQ(read.status, kExitOk) << read.err;
  // One word came with the installed file and one was imported, which makes 2. The option stands
  // last here and so has nothing after it to take as a name.
  const Outcome counted = Palo({"stats", "--data-folder"}, "", environment);
  EXPECT_NE(counted.out.find("言葉: 2\n"), std::string::npos) << counted.out;
  {
    // The inner block closes this store before the test goes on. The result is a variant, so the
    // ASSERT must come before std::get, which would throw on the other alternative.
    auto child = store::Store::Open((folder / "PALODT.MDB").string());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<store::Store>>(child));
    EXPECT_TRUE(
        std::get<std::unique_ptr<store::Store>>(child)->FindWord("ねこ", "猫"));
  }
  // The installed file still has its single word, so the import went into the copy alone.
  EXPECT_EQ(installed.Reopen()->CountWords(), 1);

  // A folder of its own, named.
  const auto other = home.path() / "other";
  // A new folder gets its own copy of the installed file. The count is therefore 1 and not the 2
  // of the default folder.
  const Outcome named =
      Palo({"--data-folder", other.string(), "stats"}, "", environment);
  EXPECT_NE(named.out.find("言葉: 1\n"), std::string::npos) << named.err;
  EXPECT_TRUE(std::filesystem::exists(other / "PALODT.MDB"));

  // Nothing to copy: told, and nothing is opened.
  environment.surroundings.program_dir = home.path() / "nowhere";
  // Changed together with program_dir, so that the result does not hang on what this machine has
  // in its shared data folders.
  environment.surroundings.xdg_data_dirs = (home.path() / "nowhere").string();
  const Outcome none =
      Palo({"--data-folder", (home.path() / "empty").string(), "stats"}, "",
           environment);
  EXPECT_EQ(none.status, kExitFailed);
  EXPECT_NE(none.err.find("最初のデータファイル PALODT.MDB が見つかりません"),
            std::string::npos)
      << none.err;
}

TEST(PaloTest, ADashIsStandardInputOrOutput) {
  testing::TempDataFile file;
  file.Close();
  // The same bytes serve as the input of the import and as the expected output of the export, so
  // the header, column order and line ends must be those that palo itself writes.
  const std::string list = *reading::Utf8ToCp932(
      "\"読み\",\"言葉\",\"品詞\",\"季語\"\r\n"
      "\"いぬ\",\"犬\",\"名詞\",\"\"\r\n"
      "\"さくら\",\"桜\",\"名詞\",\"春\"\r\n");
  const Outcome read =
      Palo({"--data", file.path(), "import", "--clear", "-"}, list);
  EXPECT_EQ(read.status, kExitOk) << read.err;
  EXPECT_NE(read.out.find("読込みました\n（標準入力）"), std::string::npos)
      << read.out;

  // Standard output carries the list alone; the closing line goes to
  // standard error.
  const Outcome saved = Palo({"--data", file.path(), "export", "-"});
  EXPECT_EQ(saved.status, kExitOk) << saved.err;
  // An exact comparison: a closing message mixed into standard output would spoil a list that is
  // piped onward.
  EXPECT_EQ(saved.out, list);
  EXPECT_EQ(saved.err, "保存しました\n（標準出力）\n");
  EXPECT_FALSE(std::filesystem::exists(file.dir() / "-"));

  const Outcome checked =
      Palo({"check", "-"}, list + "\"\",\"猫\"\r\n" +
                               *reading::Utf8ToCp932("\"inu\",\"犬\"\r\n"));
  EXPECT_EQ(checked.status, kExitOk) << checked.err;
  EXPECT_NE(checked.out.find("4行目は読みか言葉がないので"), std::string::npos)
      << checked.out;
  // A warning goes with the skipped lines and fails nothing.
  EXPECT_NE(checked.out.find("5行目の読み「inu」はかなではありません"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(
      checked.out.find("レコード 4、言葉 3、読み飛ばし 1、失敗 0、注意 1"),
      std::string::npos)
      << checked.out;

  // The header names no reading column, so the import is refused at the first record.
  const Outcome broken = Palo({"--data", file.path(), "import", "-"},
                              *reading::Utf8ToCp932("\"言葉\"\r\n"));
  EXPECT_EQ(broken.status, kExitFailed);
  EXPECT_NE(broken.err.find("１レコード目に\"読み\"がありません"),
            std::string::npos)
      << broken.err;
}

TEST(PaloTest, ImportThenExportGivesTheFileBackByteForByte) {
  testing::TempDataFile file;
  file.Close();
  const std::string list = *reading::Utf8ToCp932(
      "\"読み\",\"言葉\",\"品詞\",\"季語\"\r\n"
      "\"いぬ\",\"犬\",\"名詞\",\"\"\r\n"
      "\"さくら\",\"桜\",\"名詞\",\"春\"\r\n"
      "\"りんご\",\"りんご\",\"名詞\",\"秋\"\r\n");
  const auto in = file.dir() / "in.txt";
  const auto out = file.dir() / "out.txt";
  std::ofstream(in, std::ios::binary) << list;

  // The file is named here by a path, and the message must repeat that path in full.
  const Outcome read = Palo({"--data", file.path(), "import", "--clear", in});
  EXPECT_EQ(read.status, kExitOk) << read.err;
  EXPECT_NE(read.out.find("読込みました\n" + in.string()), std::string::npos)
      << read.out;
  const Outcome saved = Palo({"--data", file.path(), "export", out});
  EXPECT_EQ(saved.status, kExitOk) << saved.err;
  EXPECT_EQ(ReadFile(out), list);
}

TEST(PaloTest, AFailedImportSaysWhyAndIsStatusOne) {
  testing::TempDataFile file;
  file.AddWord("犬", "いぬ", "名詞");
  file.Close();
  const auto in = file.dir() / "in.txt";
  std::ofstream(in, std::ios::binary)
      << *reading::Utf8ToCp932("\"言葉\"\r\n\"ねこ\"\r\n");
  // The --clear matters: a header without the reading column must stop the import without costing
  // the words already there, which the count at the end of the test shows.
  const Outcome run = Palo({"--data", file.path(), "import", "--clear", in});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_NE(run.err.find("１レコード目に\"読み\"がありません"),
            std::string::npos)
      << run.err;
  const Outcome missing =
      Palo({"--data", file.path(), "import", file.dir() / "none.txt"});
  EXPECT_EQ(missing.status, kExitFailed);
  // A device is refused by what it is, never read.
  const Outcome device =
      Palo({"--data", file.path(), "import", "--clear", "/dev/zero"});
  EXPECT_EQ(device.status, kExitFailed);
  EXPECT_NE(device.err.find("/dev/zero はふつうのファイルではありません"),
            std::string::npos)
      << device.err;
  // One word survives all the failed calls, two of which had asked for the words to be cleared
  // first.
  EXPECT_EQ(file.Reopen()->CountWords(), 1);
}

// What a person reads: the fixture's own paths taken out, no English word
// (an exception's what() or SQLite's text) is left.
void ExpectNoEnglish(const std::string& text,
                     const std::filesystem::path& dir) {
  // The inner replacement turns each dot of the folder's path into "[.]", so that it matches only
  // a dot. No other special character is escaped, so the folder's name must hold none. A removed
  // path runs up to the next white space.
  const std::string without_paths = std::regex_replace(
      text,
      std::regex(std::regex_replace(dir.string(), std::regex("[.]"), "[.]") +
                 "/[^\\s]*"),
      "");
  // Four lower-case ASCII letters in a row count as English. Capitals such as PALODT.MDB pass, but
  // "palo" itself would not, so this suits only output that does not name the command.
  EXPECT_FALSE(std::regex_search(without_paths, std::regex("[a-z]{4,}")))
      << text;
}

// Each number gives a different pair, かず0 with 数0, then かず1 with 数1, so no record repeats another.
// A count of 0 gives the header alone.
std::string ManyWordsList(int count) {
  std::string list = "\"読み\",\"言葉\"\r\n";
  for (int i = 0; i < count; ++i) {
    list +=
        "\"かず" + std::to_string(i) + "\",\"数" + std::to_string(i) + "\"\r\n";
  }
  return *reading::Utf8ToCp932(list);
}

TEST(PaloFailureTest, ADamagedLockedOrFullDataFileIsToldInJapanese) {
  enum class Fault { kDamaged, kLocked, kFull };
  const struct {
    const char* name;
    Fault fault;
    // "LIST" stands for a word list, "OUT" for a file to save to.
    std::vector<std::string> command;
    std::string told;  // the first line of the message
    // Looked for anywhere in the error text, while the text in told must end its line.
    std::string reason;
  } kCases[] = {
      {"stats on a damaged page",
       Fault::kDamaged,
       {"stats"},
       "言葉を数えられませんでした。",
       "データファイルがこわれています。"},
      {"a save of a damaged file",
       Fault::kDamaged,
       {"export", "OUT"},
       "保存できませんでした",
       "ファイルは作られていません"},
      {"a read into a damaged file",
       Fault::kDamaged,
       {"import", "LIST"},
       "読込みに失敗しました",
       "データファイルがこわれています。"},
      {"a read while another program writes",
       Fault::kLocked,
       {"import", "LIST"},
       "読込みに失敗しました",
       "ほかのプログラムが使っています"},
      {"a read onto a full disk",
       Fault::kFull,
       {"import", "LIST"},
       "読込みに失敗しました",
       "ディスクがいっぱいです"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, since damage done for one would stay for the next.
    testing::TempDataFile file;
    file.AddWord("こま", "こま", "名詞");
    file.Close();
    // Fills the file before the fault is set up, so that there are pages around the middle one
    // that gets overwritten.
    testing::AddManyWords(file.path(), 3000);
    const auto list = file.dir() / "list.txt";
    std::ofstream(list, std::ios::binary) << ManyWordsList(2000);
    Environment environment = TestEnvironment();
    std::unique_ptr<testing::WriteLock> lock;
    switch (c.fault) {
      case Fault::kDamaged:
        // Checked beside the work, as a large file is, so that the work
        // meets the broken page itself.
        environment.open.background_check_pages = 1;
        testing::OverwriteMiddlePage(file.path());
        break;
      case Fault::kLocked:
        // The lock is held through the whole call and is let go only before the table is read
        // again.
        lock = std::make_unique<testing::WriteLock>(file.path());
        break;
      case Fault::kFull:
        // The hook receives the store that palo has opened, so the full disk is set up on the very
        // connection that the import then writes through.
        environment.opened = [](store::Store& db) {
          testing::FillTheDisk(store::StoreTestAccess::Database(db));
        };
        break;
    }
    std::vector<std::string> args = {"--data", file.path()};
    // The placeholders are replaced here because the real paths are known only once this case's
    // temporary folder exists.
    for (const std::string& word : c.command) {
      args.push_back(word == "LIST"  ? list.string()
                     : word == "OUT" ? (file.dir() / "out.txt").string()
                                     : word);
    }
    const Outcome run = Palo(args, "ねこ\n\n", environment);
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_NE(run.err.find(c.told + "\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    ExpectNoEnglish(run.err + run.out, file.dir());
    // A damaged file is left out, as its table may not be readable. In the other cases no かず word
    // may remain: an import that fails part of the way keeps none of its 2000 records.
    if (c.fault != Fault::kDamaged) {
      // Does nothing for the full disk, where no lock was taken.
      lock.reset();
      EXPECT_EQ(testing::TableDump(file.path()).find("かず"),
                std::string::npos);
    }
    // Checked in every case; it matters for the export, which must not leave a half-written file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file.dir() / "out.txt"));
  }
}

TEST(PaloFailureTest, OutOfMemoryNamesWhatFailedAndBlamesNoDataFile) {
  const struct {
    std::vector<std::string> command;
    std::string told;
    // An import or export that fails names the list, while stats and play name the data file. The
    // list lies in the same folder under another name, so the two paths can be told apart.
    bool names_data_file;
  } kCases[] = {
      {{"import", "LIST"}, "読込みに失敗しました\nLIST\n", false},
      {{"export", "LIST"}, "保存できませんでした\nLIST\n", false},
      {{"stats"}, "言葉を数えられませんでした。\nDATA\n", true},
      {{"play"}, "データファイルを読み書きできませんでした。\nDATA\n", true},
  };
  for (const auto& c : kCases) {
    testing::TempDataFile file;
    file.Close();
    const std::string list = (file.dir() / "list.txt").string();
    std::vector<std::string> args = {"--data", file.path()};
    for (const std::string& word : c.command) {
      args.push_back(word == "LIST" ? list : word);
    }
    SCOPED_TRACE(c.command[0]);
    Environment environment = TestEnvironment();
    // Thrown once the store is open and before the command does its work, which gives the same
    // failure in every run without using up real memory.
    environment.opened = [](store::Store&) { throw std::bad_alloc(); };
    const Outcome run = Palo(args, "", environment);
    EXPECT_EQ(run.status, kExitFailed);
    const std::string told =
        std::regex_replace(std::regex_replace(c.told, std::regex("LIST"), list),
                           std::regex("DATA"), file.path());
    // A search that may match only at position 0, so the message must begin with this text.
    EXPECT_EQ(run.err.rfind(told, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("メモリが足りません"), std::string::npos);
    EXPECT_EQ(run.err.find(file.path()) != std::string::npos, c.names_data_file)
        << run.err;
    ExpectNoEnglish(run.err, file.dir());
  }
}

// The installed palo itself, with the memory of the process limited.
TEST(PaloProcessTest, AHugeWordListUnderAMemoryLimitEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more than the limit";
#endif
  testing::TempDataFile file;
  file.AddWord("犬", "いぬ", "名詞");
  file.Close();
  const auto list = file.dir() / "huge.txt";
  std::ofstream(list, std::ios::binary)
      << *reading::Utf8ToCp932("\"読み\",\"言葉\"\r\n");
  // A good header and a body of two gigabytes that takes no room.
  std::filesystem::resize_file(list, std::uintmax_t{2} << 30);
  const auto err = file.dir() / "err.txt";
  const std::string before = testing::TableDump(file.path());
  // The empty string is put into the command without quotes, so the shell drops it and the first
  // round has no extra argument.
  for (const char* clear : {"", "--clear"}) {
    SCOPED_TRACE(clear);
    // The limit is in units of 1024 bytes, about 307 MB, far below the size of the list. It is set
    // in the child shell, so the test process keeps its own memory, and exec makes the status that
    // of palo and not of the shell. The redirection empties err.txt in each round, so an old
    // message cannot pass for a new one.
    const std::string command = "ulimit -v 300000 && exec '" +
                                std::string(WADORIMINA_PALO) + "' --data '" +
                                file.path() + "' import " + clear + " '" +
                                list.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // False when a signal ended the process, so a crash is told apart from an orderly failure.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), kExitFailed);
    const std::string told = ReadFile(err);
    EXPECT_EQ(told.rfind("読込みに失敗しました\n", 0), 0u) << told;
    EXPECT_EQ(told.find(file.path()), std::string::npos) << told;
    ExpectNoEnglish(told, file.dir());
    // Compared with the dump from before the loop, so the word must survive the --clear round too.
    EXPECT_EQ(testing::TableDump(file.path()), before);
  }
}

TEST(PaloCheckTest, ReportsEveryRecordAReadWouldSkipOrFailOnWithItsLine) {
  testing::TempDir dir;
  const auto list = dir.path() / "list.txt";
  std::string bytes = *reading::Utf8ToCp932(
      "\"読み\",\"言葉\",\"品詞\",\"季語\"\r\n"  // 1
      "\"いぬ\",\"犬\",\"名詞\",\"\"\r\n"        // 2
      "\"\",\"猫\",\"\",\"\"\r\n"                // 3: no reading
      "\"い\"ぬ\",\"犬\",\"\",\"\"\r\n"          // 4: a stray quote
      "\"さくら\",\"桜\",\"名詞\",\"春\"\r\n"    // 5
      "\"　\",\"　\",\"\",\"\"\r\n"              // 6: blanks only
      "\"いぬ\",\"犬\",\"名詞\",\"\"\r\n");      // 7: twice
  // Added as raw bytes, because the conversion from UTF-8 would not give an invalid sequence.
  bytes += "\"\x82\xa0\",\"\xff\xff\"\r\n";      // 8: not Shift_JIS
  bytes += *reading::Utf8ToCp932(
      "\"ねこ\",\"猫\",\"名詞\",\"うんと長い季語の名前です\"\r\n"  // 9
      "\"うし\r\n");  // 10: unclosed
  std::ofstream(list, std::ios::binary) << bytes;

  const Outcome added = Palo({"check", list});
  EXPECT_EQ(added.status, kExitFailed);
  EXPECT_NE(added.out.find("3行目は読みか言葉がないので読み飛ばします"),
            std::string::npos)
      << added.out;
  EXPECT_NE(added.out.find("6行目は読みか言葉がないので"), std::string::npos);
  for (const char* line : {"4行目", "8行目", "9行目の季語が長すぎます",
                           "10行目の \" が閉じていません"}) {
    EXPECT_NE(added.err.find(line), std::string::npos) << line << added.err;
  }
  EXPECT_EQ(added.err.find("7行目"), std::string::npos) << added.err;
  EXPECT_NE(added.out.find("レコード 9、言葉 2、読み飛ばし 2、失敗 4"),
            std::string::npos)
      << added.out;

  const Outcome cleared = Palo({"check", "--clear", list});
  EXPECT_NE(cleared.err.find("7行目の「いぬ」「犬」は前の行にもあります"),
            std::string::npos)
      << cleared.err;
  EXPECT_NE(cleared.out.find("失敗 5"), std::string::npos) << cleared.out;
}

TEST(PaloCheckTest, AGoodFileHasNoProblemsAndAFolderIsNoFile) {
  testing::TempDir dir;
  const auto list = dir.path() / "list.txt";
  std::ofstream(list, std::ios::binary)
      << *reading::Utf8ToCp932("\"読み\",\"言葉\"\r\n\"いぬ\",\"犬\"\r\n");
  const Outcome good = Palo({"check", list});
  EXPECT_EQ(good.status, kExitOk) << good.err;
  // The part with 注意 is absent when there is no warning, unlike the summary of a list that has
  // one.
  EXPECT_EQ(good.out, "レコード 1、言葉 1、読み飛ばし 0、失敗 0\n");
  const Outcome folder = Palo({"check", dir.path()});
  EXPECT_EQ(folder.status, kExitFailed);
  EXPECT_NE(folder.err.find("フォルダー"), std::string::npos) << folder.err;
}

// A data file whose haiku settings compose from one word per segment.
class PaloHaikuTest : public ::testing::Test {
 protected:
  // Runs before each test, so each has a new file. The settings and words go in through the open
  // store, which is closed at the end so that palo opens the file by itself.
  void SetUp() override {
    store::Store& db = file.store();
    for (const char* key : {"俳句１段落", "俳句２段落", "俳句３段落"}) {
      db.AddSetting(key, "一語");
    }
    for (const char* key : {"俳句１季語", "俳句２季語", "俳句３季語"}) {
      db.AddSetting(key, "(無視)");
    }
    // Three readings have five sounds and two have seven (はなびたいかい and あさがおのはな), so a single word
    // can fill any of the three segments.
    for (const char* reading : {"ゆきだるま", "かたつむり", "はなびたいかい",
                                "あさがおのはな", "さくらもち"}) {
      file.AddWord(reading, reading, "名詞");
    }
    file.Close();
  }
  testing::TempDataFile file;
};

TEST_F(PaloHaikuTest, TheSameSeedGivesTheSameHaikuWithTheCountsItClaims) {
  const Outcome first =
      Palo({"--data", file.path(), "haiku", "--count", "4", "--seed", "11"});
  const Outcome again =
      Palo({"--data", file.path(), "haiku", "--count", "4", "--seed", "11"});
  ASSERT_EQ(first.status, kExitOk) << first.out << first.err;
  EXPECT_EQ(first.out, again.out);

  // The groups are the writing, the reading and the claimed count. The full-width brackets stand
  // outside any character class, so they match as plain byte sequences in UTF-8.
  const std::regex segment("  (.+)（(.+)、([0-9]+)音）");
  int segments = 0;
  std::istringstream lines(first.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // Lines that are not segments are passed over and not counted.
    if (!std::regex_match(line, m, segment)) continue;
    EXPECT_EQ(reading::CountSounds(m[2].str()), std::stoi(m[3].str())) << line;
    // Segments are numbered from 0 over all the poems, so a remainder of 1 is the middle one: 5,
    // 7, 5, then 5 again for the next poem.
    EXPECT_EQ(std::stoi(m[3].str()), segments % 3 == 1 ? 7 : 5) << line;
    ++segments;
  }
  // Four poems of three segments. Without this check, a change of layout that the expression no
  // longer matches would let the loop pass without testing anything.
  EXPECT_EQ(segments, 12);
  EXPECT_NE(first.out.find("ゆきだるま、"), std::string::npos) << first.out;
}

TEST_F(PaloHaikuTest, APoemThatCannotBeComposedIsTheApologyAndStatusOne) {
  {
    // The block closes the store before palo runs. The haiku settings stay, so it is only the
    // words that are lacking.
    auto db = file.Reopen();
    db->DeleteAllWords();
  }
  const Outcome run = Palo({"--data", file.path(), "haiku", "--seed", "1"});
  EXPECT_EQ(run.status, kExitFailed);
  // The apology is part of the normal output, although the status says that the call failed.
  EXPECT_NE(run.out.find("最初の５文字の言葉を思い付かない、詠めませんでした"),
            std::string::npos)
      << run.out;
}

TEST(PaloPlayTest, AGameThroughStandardInputEndsWithTheLoserLineAndHistory) {
  testing::TempDataFile file;
  file.AddWord("こま", "こま", "名詞");
  file.Close();
  // ねこ on a line of its own, then the same writing; まくら with its
  // writing after a blank. The computer knows no word for ら.
  const Outcome run = Palo({"--data", file.path(), "play", "--seed", "2"},
                           "ねこ\n\nまくら 枕\n");
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("[読み] こま"), std::string::npos) << run.out;
  const std::string loser = "思い付かない....  ぽりんの負け(;_;)\n";
  // Must be an ASSERT: with a shorter output the subtraction below would wrap round and substr
  // would throw.
  ASSERT_GE(run.out.size(), loser.size());
  EXPECT_EQ(run.out.substr(run.out.size() - loser.size()), loser) << run.out;

  auto db = file.Reopen();
  const std::vector<store::HistoryRow> history = db->History();
  // Stops the test before the fixed indexes below could read past the end.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].reading, "ねこ");
  EXPECT_EQ(history[1].reading, "こま");
  EXPECT_EQ(history[2].word, "枕");
  // Turns count from 1 and take in both players: ねこ, こま from the computer, then まくら.
  EXPECT_EQ(history[2].turn, 3);
  // The player's words were learned, with no part of speech.
  ASSERT_TRUE(db->FindWord("まくら", "枕"));
  EXPECT_FALSE(db->FindWord("まくら", "枕")->part_of_speech);
}

TEST(PaloPlayTest, EndOfInputOrAnEmptyLineGivesUp) {
  // The input ends at once, begins with an empty line, or gives up later: ねこ is played, the empty
  // line keeps its writing, the computer answers こま, and the line of blanks ends the game. Losing
  // is still status 0.
  for (const char* input : {"", "\n", "ねこ\n\n   \n"}) {
    SCOPED_TRACE(input);
    testing::TempDataFile file;
    file.AddWord("こま", "こま", "名詞");
    file.Close();
    const Outcome run =
        Palo({"--data", file.path(), "play", "--seed", "1"}, input);
    EXPECT_EQ(run.status, kExitOk);
    const std::string loser = "ぱむの負け(^_^)v\n";
    ASSERT_GE(run.out.size(), loser.size());
    EXPECT_EQ(run.out.substr(run.out.size() - loser.size()), loser) << run.out;
  }
}

TEST(PaloPlayTest, AWordEndingInNLosesAsOnTheGameScreen) {
  testing::TempDataFile file;
  file.AddWord("こま", "こま", "名詞");
  file.Close();
  // Needs no seed, as the first word played already decides the game.
  const Outcome run = Palo({"--data", file.path(), "play"}, "ミカン\n蜜柑\n");
  EXPECT_NE(run.out.find("あ、「ん」で終わり　ぱむの負け(^_^)v"),
            std::string::npos)
      << run.out;
  // The reading was normalised to hiragana before it was judged and kept.
  EXPECT_TRUE(file.Reopen()->FindWord("みかん", "蜜柑"));
}

TEST(PaloStatsTest, CountsByHeadSoundsPartAndSeasonAndTheLearnedWords) {
  testing::TempDataFile file;
  file.AddWord("犬", "いぬ", "名詞");
  file.AddWord("桜", "さくら", "名詞", "春");
  // Has no part of speech, so it is counted both under (なし) and among the words learned in play.
  file.AddWord("いか", "いか");
  file.store().PutPicture("犬", "いぬ", "🐕");
  // This writing is not in the word list, so the count of words with a picture stays at 1.
  file.store().PutPicture("わんちゃん", "わんちゃん", "🐶");
  file.Close();
  const Outcome run = Palo({"--data", file.path(), "stats"});
  EXPECT_EQ(run.status, kExitOk);
  // The leading blanks and the line end belong to the expected text, so a count of 12 cannot pass
  // for 2.
  for (const char* expected :
       {"言葉: 3\n", "しりとりでおぼえた言葉（品詞なし）: 1\n",
        "絵のある言葉: 1\n", "  い 2\n", "  さ 1\n", "  2音 2\n", "  3音 1\n",
        "  名詞 2\n", "  (なし) 1\n", "  春 1\n"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
  }
  EXPECT_NE(
      run.out.find("きろく: しりとりを最後まで遊んだきろくはまだありません"),
      std::string::npos);
}

TEST(PaloStatsTest, PrintsTheRecordsFigures) {
  testing::TempDataFile file;
  // A won game of 17 words in which two were taught; the next record is a lost game of 2 words
  // with none.
  file.store().AddGameRecord(
      {store::RecordTimeNow(), true, 17, {{"栗鼠", "りす"}, {"いか", "いか"}}});
  file.store().AddGameRecord({store::RecordTimeNow(), false, 2, {}});
  file.Close();
  const Outcome run = Palo({"--data", file.path(), "stats"});
  EXPECT_EQ(run.status, kExitOk);
  // Two games with one won, 17 as the longer of 17 and 2, and two words taught give the row 2 / 1
  // / 2. The start of that row is left out because it depends on the current time. A reading
  // stands in brackets only where it differs from the writing.
  for (const char* expected :
       {"遊んだしりとり: 2回（勝ち 1回）\n", "続いたしりとり: 17語\n",
        "教えてくれた言葉: 2語\n", "〜 2 / 1 / 2\n",
        "新しく覚えた言葉: いか、栗鼠（りす）\n"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
}  // namespace wadorimina::palo
