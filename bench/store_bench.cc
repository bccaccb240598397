// Opening the data file of 1,000,000 words: Store::Open as the program does
// it, beside the damage check (PRAGMA quick_check) on its own connection and
// beside reading every word once; and the check on the default data file.
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "data_files.h"

namespace wadorimina::bench {
namespace {

void BM_StoreOpenMillion(benchmark::State& state) {
  const std::string& path = Files().million;
  for (auto _ : state) {
    auto store = OpenOrDie(path);
    benchmark::DoNotOptimize(store.get());
  }
}

void QuickCheck(benchmark::State& state, const std::string& path) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        db.execAndGet("PRAGMA quick_check(1)").getString());
  }
}

void BM_QuickCheckMillion(benchmark::State& state) {
  QuickCheck(state, Files().million);
}

void BM_QuickCheckDefault(benchmark::State& state) {
  QuickCheck(state, Files().default_copy);
}

void BM_ReadEveryWordMillion(benchmark::State& state) {
  SQLite::Database db(Files().million, SQLite::OPEN_READONLY);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        db.execAndGet("SELECT sum(length(言葉) + length(読み)) FROM Ｔ言葉")
            .getInt64());
  }
}

BENCHMARK(BM_StoreOpenMillion)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QuickCheckMillion)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QuickCheckDefault)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ReadEveryWordMillion)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

}  // namespace
}  // namespace wadorimina::bench

BENCHMARK_MAIN();
