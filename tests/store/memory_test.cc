// The store short of memory: allocations through operator new fail where
// the test says so, on the store's thread or on the threads it starts.
// Its own binary, for the replaced operator new.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

#include "store/store.h"
#include "store/store_test_access.h"
#include "store/word_bulk.h"
#include "support/faults.h"
#include "support/temp_data_file.h"

namespace {

const std::thread::id kMainThread = std::this_thread::get_id();
// Allocations on other threads left before they fail; negative: no limit.
std::atomic<long> g_thread_allocations{-1};
// Allocations on the main thread before one of them fails (and only that
// one, as when a large request finds no room); negative: none fails.
std::atomic<long> g_main_allocations{-1};

bool Refused() {
  if (std::this_thread::get_id() == kMainThread) {
    if (g_main_allocations.load(std::memory_order_relaxed) < 0) return false;
    return g_main_allocations.fetch_sub(1, std::memory_order_relaxed) == 0;
  }
  if (g_thread_allocations.load(std::memory_order_relaxed) < 0) return false;
  return g_thread_allocations.fetch_sub(1, std::memory_order_relaxed) <= 0;
}

}  // namespace

// The replaced operator new takes from malloc, so its delete frees.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (!Refused()) {
    if (void* p = std::malloc(size ? size : 1)) return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

// A file whose draw index is built in parts on threads.
std::string FileOfManyWords(TempDataFile& f) {
  f.Close();
  testing::AddManyWords(f.path(), 3000);
  return f.path();
}

constexpr OpenOptions kInParts{.kids_per_build_part = 200};

std::int64_t Pick(std::int64_t n) {
  static std::mt19937_64 gen(7);
  return std::uniform_int_distribution<std::int64_t>(0, n - 1)(gen);
}

// The build's threads run short at several depths of their scan: the
// statements and connections they hold are released, and the draw, on the
// store's own thread, still finds its word.
TEST(StoreShortOfMemoryDeathTest, ABuildThatRunsOutLeavesTheDrawToTheStore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDataFile f;
  const std::string path = FileOfManyWords(f);
  for (const long allowed : {0L, 5L, 40L, 300L, 3000L}) {
    SCOPED_TRACE(allowed);
    EXPECT_EXIT(
        {
          g_thread_allocations = allowed;
          auto opened = Store::Open(path, kInParts);
          auto& s = std::get<std::unique_ptr<Store>>(opened);
          const bool drawn =
              s->DrawShiritoriWord(ShiritoriFilter{}, Pick).has_value();
          s.reset();
          g_thread_allocations = -1;
          std::exit(drawn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Short of memory on the store's own thread: a write, a draw, a bulk write
// and opening say so as kMemory, and the file is as it was.
TEST(StoreShortOfMemory, WorkThatRunsOutSaysSoAndChangesNothing) {
  TempDataFile f;
  const std::string path = FileOfManyWords(f);
  const std::string before = testing::TableDump(path);
  auto opened = Store::Open(path);
  auto& s = std::get<std::unique_ptr<Store>>(opened);
  ASSERT_TRUE(s->Checked());

  g_main_allocations = 0;
  const WriteResult put =
      s->PutWord("稲", "いね", std::string("名詞"), std::nullopt, 2, 2);
  EXPECT_EQ(put, WriteResult::kFailed);
  EXPECT_EQ(s->last_failure().kind, FailureKind::kMemory);

  StoreTestAccess::ForgetIndex(*s);
  std::optional<FailureKind> draw_failure;
  // The build's threads fail at once, and the store's own scan later.
  g_thread_allocations = 0;
  g_main_allocations = 60;
  try {
    s->CountShiritoriWords(ShiritoriFilter{});
  } catch (const std::exception& e) {
    draw_failure = s->Classify(e).kind;
  }
  g_main_allocations = -1;
  g_thread_allocations = -1;
  EXPECT_EQ(draw_failure, FailureKind::kMemory);

  {
    WordBulkWrite bulk(*s, true);
    g_main_allocations = 0;
    WriteResult result = WriteResult::kAdded;
    for (int i = 0; i < 200 && result != WriteResult::kFailed; ++i) {
      result = bulk.Put({.word = "語",
                         .reading = "ご",
                         .part_of_speech = std::nullopt,
                         .season_word = std::nullopt,
                         .chars = 1,
                         .sounds = 1,
                         .tag = i});
    }
    EXPECT_EQ(result, WriteResult::kFailed);
    EXPECT_EQ(s->last_failure().kind, FailureKind::kMemory);
  }
  s.reset();
  EXPECT_EQ(testing::TableDump(path), before);

  g_main_allocations = 0;
  auto again = Store::Open(path);
  ASSERT_TRUE(std::holds_alternative<OpenError>(again));
  EXPECT_EQ(std::get<OpenError>(again).kind, OpenErrorKind::kMemory);
  EXPECT_NE(
      OpenErrorMessage(std::get<OpenError>(again)).find("メモリが足りません"),
      std::string::npos);
}

}  // namespace
}  // namespace wadorimina::store
