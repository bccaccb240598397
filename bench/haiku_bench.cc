// ComposeHaiku end to end: three segments with methods drawn by 適当, on the
// default data file and on a generated file of 1,000,000 words; and a
// composition that must fail (a named season word no word carries).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "data_files.h"
#include "haiku/composer.h"
#include "quiet.h"
#include "reading/utf8.h"
#include "store/store.h"
#include "store/word_records.h"

namespace wadorimina::haiku {
namespace {

using bench::Files;
using bench::OpenOrDie;

using QuietServices = bench::QuietServices;
using QuietView = bench::QuietHaikuView;

void Compose(benchmark::State& state, const std::string& path,
             const char* first_season) {
  QuietServices services;
  QuietView view;
  shell::AppContext app;
  app.data.DataFilePath = path;
  app.data.DataFile = OpenOrDie(path);
  app.services = &services;
  app.random.Seed(7);
  app.settings.MyName = "ぽりん";
  app.settings.HaikuMae = app.settings.HaikuNaka = app.settings.HaikuAto =
      "適当";
  app.settings.MaeKigo = first_season;
  app.settings.NakaKigo = "(なし)";
  app.settings.AtoKigo = "(なし)";
  HaikuComposer composer(app, view);
  composer.StartHaikuScreen();
  composer.ComposeHaiku();  // builds the store's word index once
  for (auto _ : state) {
    composer.ComposeHaiku();
    benchmark::DoNotOptimize(services.last.data());
  }
  state.counters["words"] = static_cast<double>(app.db().CountWords());
}

void BM_ComposeDefault(benchmark::State& state) {
  Compose(state, Files().default_copy, "(無視)");
}
void BM_ComposeMillion(benchmark::State& state) {
  Compose(state, Files().million, "(無視)");
}
void BM_ComposeMillionMustFail(benchmark::State& state) {
  Compose(state, Files().million, "雪解け");
}

BENCHMARK(BM_ComposeDefault)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeMillion)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeMillionMustFail)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wadorimina::haiku

BENCHMARK_MAIN();
