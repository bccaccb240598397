/*
 * Runs callables through Background and checks where they ran, what Wait hands back, what
 * assigning over an object does to its running work, and how a Turn sets the worker's scheduling.
 * The callables report through locals captured by reference, so a test reads those after the work
 * has ended. The last test works in a child process with too little address space for a thread,
 * and passes its findings back as an exit code.
 */
#include "store/background.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace wadorimina::store {
namespace {

TEST(Background, RunsOnAThreadOfItsOwnAndSaysWhatItThrew) {
  std::thread::id ran_on;
  Background work([&] {
    ran_on = std::this_thread::get_id();
    throw std::runtime_error("no");
  });
  // ran_on is a plain variable written by the other thread, so it may be read only once Wait has
  // returned.
  const std::exception_ptr error = work.Wait();
  EXPECT_NE(ran_on, std::this_thread::get_id());
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
  EXPECT_FALSE(work.pending());
  // The first Wait took the exception with it; with nothing pending, a second one returns null at
  // once.
  EXPECT_EQ(work.Wait(), nullptr);
}

TEST(Background, ReplacingWorkWaitsForTheWorkReplaced) {
  std::atomic<bool> first_ended{false};
  Background work([&] {
    // The pause keeps the first work running when the assignment comes, so an assignment that did
    // not wait would find first_ended still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    first_ended = true;
  });
  work = Background([] {});
  EXPECT_TRUE(first_ended);
}

TEST(Background, WorkBelowTheScreensLowersOnlyItsOwnThread) {
  // Linux keeps niceness per thread, so PRIO_PROCESS with a thread id reads that one thread. The
  // same call at the end shows that this thread kept its own value.
  const int mine = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  for (const auto& [turn, policy] : {std::pair(Turn::kBelowScreen, SCHED_OTHER),
                                     std::pair(Turn::kLast, SCHED_IDLE)}) {
    int niceness = 0;
    int their_policy = -1;
    Background work(
        [&] {
          niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
          sched_param param{};
          pthread_getschedparam(pthread_self(), &their_policy, &param);
        },
        turn);
    work.Wait();
    // 19 is the weakest niceness there is; both turns must reach it, and the policy tells them
    // apart.
    EXPECT_EQ(niceness, 19);
    EXPECT_EQ(their_policy, policy);
  }
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), mine);
}

// Address space for little more than the process holds now: a thread's
// stack cannot be had.
void LeaveNoRoomForAThread() {
  // The first field of statm is the process's whole virtual size, counted in pages.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  const rlim_t bytes = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE);
  // 2 << 20 leaves 2 MiB to spare. The hard limit drops as well, and an ordinary process cannot
  // raise it again, so this belongs in a process about to end.
  const rlimit limit{bytes + (2 << 20), bytes + (2 << 20)};
  setrlimit(RLIMIT_AS, &limit);
}

TEST(BackgroundDeathTest, WithoutAThreadTheWorkRunsHereOrNotAtAll) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#endif
  // The threadsafe style starts the test binary afresh for the child, which then runs just this
  // test up to the statement below.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 if the first work ran on the calling thread, and is both done and still
  // pending before any Wait, while the kSkip work neither ran nor is pending.
  EXPECT_EXIT(
      {
        LeaveNoRoomForAThread();
        std::thread::id ran_on;
        Background here([&] { ran_on = std::this_thread::get_id(); });
        const bool ran_here = ran_on == std::this_thread::get_id() &&
                              here.done() && here.pending();
        bool skipped_ran = false;
        Background skipped([&] { skipped_ran = true; }, Turn::kBeside,
                           NoThread::kSkip);
        std::exit(ran_here && !skipped_ran && !skipped.pending() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace wadorimina::store
