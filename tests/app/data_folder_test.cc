// The data folder of --data-folder: where it is, where the first data file
// comes from, and seeding it without ever harming a data file.
#include "app/data_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "shell/scripted_services.h"
#include "support/temp_data_file.h"

namespace wadorimina::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// With the error code, a missing folder or a plain file at the path gives an empty set instead of
// an exception. The failure tests rely on this when they ask for no names where no folder was
// made.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// An empty XDG_DATA_HOME counts as unset, so it falls back to .local/share under home just as a
// relative one does.
TEST(DataFolderTest, DefaultFolderFollowsXdgDataHome) {
  struct Case {
    const char* xdg_data_home;
    const char* expected;
  } const kCases[] = {
      {"", "/home/k/.local/share/wadorimina"},
      {"/data/k", "/data/k/wadorimina"},
      // Relative values are to be ignored.
      {"data", "/home/k/.local/share/wadorimina"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xdg_data_home);
    Surroundings s;
    s.home = "/home/k";
    s.xdg_data_home = c.xdg_data_home;
    EXPECT_EQ(DefaultDataFolder(s), fs::path(c.expected));
  }
}

// Fixes where the search looks from prefix/bin: that folder itself, share/wadorimina beside it,
// and wadorimina under each XDG_DATA_DIRS entry from left to right. The share folder comes before
// XDG_DATA_DIRS.
TEST(DataFolderTest, FindsTheDefaultDataFileOfAnyPrefix) {
  TempDir dir;
  const fs::path root = dir.path();
  // Where each case puts its files, relative to root, and which one is found.
  struct Case {
    const char* what;
    std::vector<const char*> files;
    const char* xdg_data_dirs;
    const char* found;  // "" for none
  } const kCases[] = {
      {"the build folder",
       {"prefix/bin/PALODT.MDB"},
       "",
       "prefix/bin/PALODT.MDB"},
      {"share beside bin",
       {"prefix/share/wadorimina/PALODT.MDB"},
       "",
       "prefix/share/wadorimina/PALODT.MDB"},
      {"XDG_DATA_DIRS in its order",
       {"a/wadorimina/PALODT.MDB", "b/wadorimina/PALODT.MDB"},
       "@/x:@/b:@/a",
       "b/wadorimina/PALODT.MDB"},
      {"beside the program first",
       {"prefix/share/wadorimina/PALODT.MDB", "a/wadorimina/PALODT.MDB"},
       "@/a",
       "prefix/share/wadorimina/PALODT.MDB"},
      {"relative entries are ignored",
       {"prefix/bin/a/wadorimina/PALODT.MDB"},
       "a",
       ""},
      {"a folder of that name is no data file",
       {"prefix/share/wadorimina/PALODT.MDB/x"},
       "",
       ""},
      {"nowhere", {}, "@/none", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The rows share one root, so a file left from the row before could be found in this one.
    fs::remove_all(root);
    fs::create_directories(root / "prefix" / "bin");
    for (const char* file : c.files) Write(root / file, "x");
    Surroundings s;
    s.program_dir = root / "prefix" / "bin";
    s.xdg_data_dirs = c.xdg_data_dirs;
    // Each @ becomes the temporary root, which is known only at run time, so "@/x:@/b:@/a" turns
    // into three absolute entries. The loop ends only when no @ is left, so the root's own path
    // must not hold one.
    for (size_t at; (at = s.xdg_data_dirs.find('@')) != std::string::npos;) {
      s.xdg_data_dirs.replace(at, 1, root.string());
    }
    const auto found = FindDefaultDataFile(s);
    // The first character of "" is its closing null, so rows that expect no file go to the else
    // branch.
    if (*c.found) {
      ASSERT_TRUE(found);
      EXPECT_EQ(*found, root / c.found);
    } else {
      EXPECT_FALSE(found) << *found;
    }
  }
}

// Gives each test a default data file of 300000 bytes, long enough for the 100000 byte limit of
// the full disk test to cut its copy short.
class SeedTest : public ::testing::Test {
 protected:
  SeedTest() {
    default_file_ = dir_.path() / "share" / "PALODT.MDB";
    Write(default_file_, std::string(300000, 'd'));
  }
  TempDir dir_;
  fs::path default_file_;
};

// None of the four folders from home down to w exists yet. Comparing the whole set of names also
// shows that no temporary copy stays beside the data file.
TEST_F(SeedTest, AnEmptyFolderIsMadeAndSeeded) {
  const fs::path folder = dir_.path() / "home" / ".local" / "share" / "w";
  EXPECT_EQ(SeedDataFolder(folder, default_file_), std::nullopt);
  EXPECT_EQ(Names(folder), std::set<std::string>{"PALODT.MDB"});
  EXPECT_EQ(Read(folder / "PALODT.MDB"), Read(default_file_));
}

TEST_F(SeedTest, ADataFileThereIsLeftByteForByte) {
  const fs::path folder = dir_.path() / "child";
  Write(folder / "PALODT.MDB", "the child's words");
  Write(folder / "PALODT.MDB-wal", "their last turns");
  // A fixed time that no write made now would leave, so even a rewrite with the same bytes would
  // show.
  fs::last_write_time(folder / "PALODT.MDB", fs::file_time_type{});
  EXPECT_EQ(SeedDataFolder(folder, default_file_), std::nullopt);
  EXPECT_EQ(Read(folder / "PALODT.MDB"), "the child's words");
  EXPECT_EQ(Read(folder / "PALODT.MDB-wal"), "their last turns");
  EXPECT_EQ(fs::last_write_time(folder / "PALODT.MDB"), fs::file_time_type{});
  // Even without a default to copy.
  EXPECT_EQ(SeedDataFolder(folder, std::nullopt), std::nullopt);
}

// SQLite applies the changes in a -wal file to the database beside it, so one left from a deleted
// file could bring old contents into the fresh copy. Both side files have to be gone afterwards.
TEST_F(SeedTest, AJournalWithoutItsDataFileIsNotReadIntoTheNewOne) {
  const fs::path folder = dir_.path() / "child";
  Write(folder / "PALODT.MDB-wal", "turns of a deleted file");
  Write(folder / "PALODT.MDB-shm", "index");
  EXPECT_EQ(SeedDataFolder(folder, default_file_), std::nullopt);
  EXPECT_EQ(Names(folder), std::set<std::string>{"PALODT.MDB"});
}

TEST_F(SeedTest, AFailureIsAMessageAndLeavesNothingHalfWritten) {
  struct Case {
    const char* what;
    std::function<fs::path()> prepare;  // returns the folder
    const char* message;                // a part of it
  };
  const fs::path root = dir_.path();
  // Set by the prepare of the last row, which captures it by reference. While it is empty, the
  // fixture's own default file is used.
  std::optional<fs::path> no_default;
  const Case kCases[] = {
      {"a file where the folder should be",
       [&] {
         Write(root / "file", "x");
         return root / "file" / "w";
       },
       "を作れません。\rフォルダのはずの所に、ふつうのファイルがあります。"},
      {"a file in place of the folder",
       [&] {
         Write(root / "plain", "x");
         return root / "plain";
       },
       "を作れません。\rフォルダのはずの所に、ふつうのファイルがあります。"},
      {"no default data file",
       [&] {
         no_default = root / "gone" / "PALODT.MDB";
         return root / "empty";
       },
       "を読めません。\r見つかりません。"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    no_default.reset();
    // Has to run before the default file is chosen below, as it may set no_default.
    const fs::path folder = c.prepare();
    const auto message =
        SeedDataFolder(folder, no_default ? no_default : default_file_);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find(c.message), std::string::npos) << *message;
    // Holds whether the folder was never made, is a plain file or was left empty.
    EXPECT_TRUE(Names(folder).empty());
  }
}

// Here no default file is known at all, while the last row above names one that does not exist;
// the two get different messages.
TEST_F(SeedTest, NoDefaultDataFileAtAllIsAMessage) {
  const auto message = SeedDataFolder(dir_.path() / "w", std::nullopt);
  ASSERT_TRUE(message);
  EXPECT_EQ(*message,
            "最初のデータファイル PALODT.MDB が見つかりません。\r"
            "プログラムが正しくインストールされていないようです。");
  EXPECT_TRUE(Names(dir_.path() / "w").empty());
}

TEST_F(SeedTest, AFullDiskLeavesNoPartOfTheCopy) {
  // The file size limit fails the copy halfway, as a full disk would, and
  // works for root too.
  const fs::path folder = dir_.path() / "w";
  fs::create_directories(folder);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
  // the write fails with EFBIG instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit goes down, because a process without privileges could not raise its hard
  // limit again.
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto message = SeedDataFolder(folder, default_file_);
  // Limit and signal are put back before the checks, since a failing ASSERT_TRUE leaves the test
  // at once and later tests would inherit them.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  ASSERT_TRUE(message);
  EXPECT_EQ(*message,
            "データファイルを「" + folder.string() +
                "」に写せません。\rファイルの大きさの限りを超えました。");
  EXPECT_TRUE(Names(folder).empty());
}

// CI runs as root, who writes into read-only folders through
// CAP_DAC_OVERRIDE; with it out of effect on this thread, the folder's
// permissions bind root too.
class WithoutDacOverride {
 public:
  WithoutDacOverride() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    // Version 3 spreads the capabilities over two structures, and the index macro picks the right
    // one. Only the effective bit is cleared; the permitted one stays, which lets the destructor
    // set it again.
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &=
        ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutDacOverride() {
    // Nothing is restored when reading or lowering the capabilities failed, as nothing was changed
    // then.
    if (lowered_) syscall(SYS_capset, &header_, saved_);
  }

 private:
  // The 0 is the process id and means the calling thread.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

// By trying, since access() weighs root's permitted capabilities.
bool CanCreateIn(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  // With O_EXCL a file already called probe makes the answer false, instead of being opened and
  // then removed.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  fs::remove(probe);
  return true;
}

TEST_F(SeedTest, AReadOnlyFolderIsAMessage) {
  const fs::path folder = dir_.path() / "w";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // Lives to the end of the test, so the probe and the seeding both run without the capability.
  const WithoutDacOverride as_anyone;
  if (CanCreateIn(folder)) {
    fs::permissions(folder, fs::perms::owner_all);
    GTEST_SKIP() << "this user may write into read-only folders";
  }
  const auto message = SeedDataFolder(folder, default_file_);
  // Given back before the checks, so that a failing one does not leave a read-only folder behind.
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_TRUE(message);
  EXPECT_EQ(*message, "データファイルを「" + folder.string() +
                          "」に写せません。\r使うことが許されていません。");
  EXPECT_TRUE(Names(folder).empty());
}

// EnterDataFolder changes the current folder of the whole process. The fixture notes it at the
// start and goes back in its destructor, which runs before the base class destroys its temporary
// folder object.
class EnterTest : public SeedTest {
 protected:
  EnterTest() : cwd_(fs::current_path()) {
    s_.home = (dir_.path() / "home").string();
    s_.program_dir = dir_.path() / "bin";
    s_.xdg_data_dirs = dir_.path().string();
    // Found through XDG_DATA_DIRS. Its contents differ from those of the base class's file, so
    // reading back "default" shows which one was copied.
    Write(dir_.path() / "wadorimina" / "PALODT.MDB", "default");
  }
  ~EnterTest() override { fs::current_path(cwd_); }

  fs::path cwd_;
  Surroundings s_;
  shell::ScriptedServices services_;
  std::ostringstream err_;
};

TEST_F(EnterTest, TheDefaultFolderIsSeededAndBecomesTheCurrentFolder) {
  // An empty name asks for the default folder under home, and nullopt means there is no exit
  // status to end with.
  EXPECT_EQ(EnterDataFolder("", s_, services_, err_), std::nullopt);
  const fs::path folder = dir_.path() / "home/.local/share/wadorimina";
  EXPECT_EQ(fs::current_path(), folder);
  EXPECT_EQ(Read(folder / "PALODT.MDB"), "default");
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(err_.str(), "");
}

// The same message goes to a message box and to the error stream. There the \r that breaks its
// lines becomes \n, with the program's name in front and a line end after it.
TEST_F(EnterTest, AFailureIsShownAndEndsWithStatusOne) {
  Write(dir_.path() / "file", "x");
  const fs::path folder = dir_.path() / "file" / "w";
  EXPECT_EQ(EnterDataFolder(folder.string(), s_, services_, err_), 1);
  const std::string message = "データフォルダ「" + folder.string() +
                              "」を作れません。\rフォルダのはずの所に、ふつうの"
                              "ファイルがあります。";
  EXPECT_EQ(services_.Texts(), std::vector<std::string>{message});
  EXPECT_EQ(services_.messages[0].flags, shell::kMbOk);
  EXPECT_EQ(err_.str(), "wadorimina: データフォルダ「" + folder.string() +
                            "」を作れません。\nフォルダのはずの所に、ふつうの"
                            "ファイルがあります。\n");
  // A failed call must leave the current folder as it was.
  EXPECT_EQ(fs::current_path(), cwd_);
}

}  // namespace
}  // namespace wadorimina::app
