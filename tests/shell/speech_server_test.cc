// The voice's own speech-dispatcher: it ends with its owner however the
// owner ends, even when it and what it started ignore SIGTERM.
#include "shell/speech_server.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_data_file.h"

namespace wadorimina::shell {
namespace {

using namespace std::chrono_literals;

// A server as stubborn as a stuck speech-dispatcher: it listens on the
// socket it is given, starts a helper, and both ignore SIGTERM. The word
// after the program pairs up with --run-single, so the options pair up.
std::string WriteStubbornServer(const std::filesystem::path& folder) {
  const auto path = folder / "stubborn-server";
  std::ofstream(path) << R"(#!/usr/bin/perl
use IO::Socket::UNIX;
my %option = @ARGV;
$SIG{TERM} = 'IGNORE';
if (fork() == 0) { sleep 1000; exit 0; }
my $socket = IO::Socket::UNIX->new(Local => $option{'--socket-path'}, Listen => 1)
  or die;
sleep 1000;
)";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

// Whether every process of the group has ended, waiting up to wait.
bool GroupEnds(pid_t group, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (kill(-group, 0) == 0 || errno != ESRCH) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(SpeechServerTest, EndsWithItsOwnerWhenDestroyed) {
  testing::TempDir dir;
  const std::string stubborn = WriteStubbornServer(dir.path());
  auto server = SpeechServer::Start(dir.path().string(), {stubborn, "x"});
  ASSERT_TRUE(server);
  ASSERT_TRUE(server->WaitReady(5s));
  EXPECT_EQ(server->Address(), "unix_socket:" + server->socket());
  const pid_t group = server->group();
  const std::filesystem::path folder =
      std::filesystem::path(server->socket()).parent_path();
  EXPECT_FALSE(GroupEnds(group, 200ms)) << "it runs until its owner ends";
  server.reset();
  EXPECT_TRUE(GroupEnds(group, 3s));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SpeechServerTest, EndsWhenItsOwnerDiesWithoutCleaningUp) {
  testing::TempDir dir;
  const std::string stubborn = WriteStubbornServer(dir.path());
  int told[2];
  ASSERT_EQ(pipe(told), 0);
  const pid_t owner = fork();
  if (owner == 0) {
    auto server = SpeechServer::Start(dir.path().string(), {stubborn, "x"});
    pid_t group = server && server->WaitReady(5s) ? server->group() : -1;
    [[maybe_unused]] auto n = write(told[1], &group, sizeof group);
    // As a crash or a kill would end it: no destructor runs.
    _exit(0);
  }
  close(told[1]);
  pid_t group = -1;
  ASSERT_EQ(read(told[0], &group, sizeof group), ssize_t{sizeof group});
  close(told[0]);
  waitpid(owner, nullptr, 0);
  ASSERT_GT(group, 0);
  EXPECT_TRUE(GroupEnds(group, 3s));
}

TEST(SpeechServerTest, NoServerWhereTheProgramIsMissingOrEndsAtOnce) {
  testing::TempDir dir;
  EXPECT_FALSE(
      SpeechServer::Start(dir.path().string(), {"no-such-speech-dispatcher"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  auto failed = SpeechServer::Start(dir.path().string(), {"false"});
  ASSERT_TRUE(failed);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(failed->WaitReady(5s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(SpeechServerTest, TheInstalledSpeechDispatcherEndsWithItsOwner) {
  testing::TempDir dir;
  auto server = SpeechServer::Start(dir.path().string());
  if (!server) GTEST_SKIP() << "speech-dispatcher is not installed";
  ASSERT_TRUE(server->WaitReady(5s));
  const pid_t group = server->group();
  server.reset();
  EXPECT_TRUE(GroupEnds(group, 3s));
}

}  // namespace
}  // namespace wadorimina::shell
