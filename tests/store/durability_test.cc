// A word once stored survives the program being killed mid-write, and the
// file is left whole.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "store/store.h"
#include "store/store_test_access.h"
#include "store/word_records.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

TEST(Durability, KilledWriterLosesNoAcknowledgedWord) {
  testing::TempDataFile f;
  // Closed before the fork, since an SQLite connection must not be carried over into a child
  // process.
  f.Close();
  // The child sends the index of each stored word through this pipe; an int is far below PIPE_BUF,
  // so the kill cannot leave half of one.
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    auto opened = Store::Open(f.path());
    if (!std::holds_alternative<std::unique_ptr<Store>>(opened)) _exit(3);
    Store& s = *std::get<std::unique_ptr<Store>>(opened);
    for (int i = 0;; ++i) {
      const std::string reading = "よみ" + std::to_string(i);
      // The index is sent after SaveWord has returned kAdded, so a number in the pipe stands for a
      // word already reported as stored.
      if (SaveWord(s, "言葉", reading, std::nullopt, std::nullopt) ==
          WriteResult::kAdded) {
        if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
      }
      if (i % 50 == 0) s.AddHistory("言葉", reading, i, "ぱむ");
    }
  }
  // With the parent's write end closed, the child holds the last one. Its death then ends the
  // reads below, which would otherwise block for ever.
  close(acks[1]);
  int last = -1, got = 0;
  while (got < 300 && read(acks[0], &last, sizeof last) == sizeof last) ++got;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Drain what was acknowledged before the kill landed.
  int more;
  while (read(acks[0], &more, sizeof more) == sizeof more) last = more;
  close(acks[0]);
  // last is still -1 if the child ended before its first word, and the loop at the end would then
  // check nothing.
  ASSERT_GE(last, 0);

  auto reopened = Store::Open(f.path());
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Store>>(reopened));
  Store& s = *std::get<std::unique_ptr<Store>>(reopened);
  EXPECT_EQ(store::StoreTestAccess::Database(s)
                .execAndGet("PRAGMA integrity_check")
                .getString(),
            "ok");
  // If last is 412, words 0 to 412 must be there. Word 413 may have been stored without its number
  // being sent, so nothing is claimed about it.
  for (int i = 0; i <= last; ++i) {
    ASSERT_TRUE(s.FindWord("よみ" + std::to_string(i), "言葉")) << i;
  }
}

}  // namespace
}  // namespace wadorimina::store
