// The computer's whole reply to a player's word (ChooseWord with a head,
// ReadWord, the length, ん and repetition judges, RecordTurn) on a copy of the
// default data file and on a generated million-word data file, each with the
// store's index and with a draw that reads every matching row first.
//
// Reports per reply: the mean (benchmark's own time), and median_us and
// p90_us counters over the individual replies; a summary of the medians and
// the speed-up over the row draw follows the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_files.h"
#include "quiet.h"
#include "reading/utf8.h"
#include "shiritori/game.h"
#include "shiritori/judges.h"
#include "shiritori/tail.h"
#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::shiritori {
namespace {

namespace fs = std::filesystem;

constexpr int kGeneratedWords = 1'000'000;
// Turns of one game before the history is emptied again, as at the default
// turn limit.
constexpr int kTurnsPerGame = 100;

using NullView = bench::NullGameView;

using bench::OpenOrDie;
using bench::TempFolder;

struct DataSet {
  std::unique_ptr<store::Store> db;
  // Heads a player's words hand the computer: the tails of real readings.
  std::vector<std::string> heads;
  std::int64_t words = 0;
};

TempFolder& Folder() {
  static TempFolder folder;
  return folder;
}

std::vector<store::WordRow> DefaultWords() {
  const fs::path copy = Folder().path() / "source.MDB";
  fs::copy_file(WADORIMINA_DEFAULT_DATA, copy,
                fs::copy_options::overwrite_existing);
  std::vector<store::WordRow> rows;
  OpenOrDie(copy.string())->ForEachWord([&](const store::WordRow& row) {
    rows.push_back(row);
  });
  return rows;
}

std::vector<std::string> HeadsFrom(const std::vector<store::WordRow>& rows) {
  std::mt19937_64 rng(42);
  std::vector<std::string> heads;
  for (int i = 0; i < 4096; ++i) {
    const auto& row = rows[rng() % rows.size()];
    if (EndsInN(row.reading)) continue;  // the player would have lost
    heads.push_back(TailOf(row.reading));
  }
  return heads;
}

DataSet& DefaultData() {
  static DataSet set = [] {
    DataSet s;
    const fs::path path = Folder().path() / "default" / "PALODT.MDB";
    fs::create_directories(path.parent_path());
    fs::copy_file(WADORIMINA_DEFAULT_DATA, path);
    s.db = OpenOrDie(path.string());
    const auto rows = DefaultWords();
    s.heads = HeadsFrom(rows);
    s.words = s.db->CountWords();
    return s;
  }();
  return set;
}

std::string Cut(const std::string& text, std::size_t chars) {
  std::u32string wide = reading::ToU32(text);
  if (wide.size() > chars) wide.resize(chars);
  return reading::ToU8(wide);
}

// A million words whose readings, lengths and parts of speech are drawn from
// the default vocabulary, so heads and the noun share are as in real play;
// each writing is made unique by a number.
DataSet& GeneratedData() {
  static DataSet set = [] {
    DataSet s;
    const fs::path path = Folder().path() / "million" / "PALODT.MDB";
    fs::create_directories(path.parent_path());
    auto created = store::Store::Create(path.string());
    if (auto* error = std::get_if<store::OpenError>(&created)) {
      throw std::runtime_error(store::OpenErrorMessage(*error));
    }
    s.db = std::move(std::get<std::unique_ptr<store::Store>>(created));
    const auto rows = DefaultWords();
    std::mt19937_64 rng(20261220);
    const auto start = std::chrono::steady_clock::now();
    constexpr int kBatch = 50'000;
    for (int done = 0; done < kGeneratedWords; done += kBatch) {
      s.db->Transact([&] {
        for (int i = done; i < done + kBatch; ++i) {
          const auto& row = rows[rng() % rows.size()];
          s.db->PutWord(Cut(row.word, 40) + std::to_string(i), row.reading,
                        row.part_of_speech, row.season_word, row.chars,
                        row.sounds);
        }
      });
    }
    s.words = s.db->CountWords();
    std::fprintf(
        stderr, "generated %lld words in %.1f s\n",
        static_cast<long long>(s.words),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count());
    s.heads = HeadsFrom(rows);
    return s;
  }();
  return set;
}

std::map<std::string, double> medians;

void Reply(benchmark::State& state, DataSet& (*data)(), RowDraw draw,
           const std::string& name,
           store::Strength strength = store::Strength::kNormal) {
  DataSet& set = data();
  store::Settings settings;
  settings.MyName = "ぽりん";
  settings.YourName = "ぱむ";
  settings.NounOnly = true;
  settings.Limit = 100;
  settings.Tsuyosa = strength;
  shell::Random random(1);
  NullView view;
  ShiriGame game(
      view, [&]() -> store::Store& { return *set.db; }, settings, random);
  game.SetRowDraw(draw);
  // The index is built at the first draw; keep that out of the figures.
  set.db->CountShiritoriWords(store::ShiritoriFilter{});
  game.StartGame();

  std::vector<double> micros;
  std::size_t next_head = 0;
  int turn = 0;
  int stood = 0;
  for (auto _ : state) {
    if (++turn > kTurnsPerGame) {
      state.PauseTiming();
      game.StartGame();
      turn = 1;
      state.ResumeTiming();
    }
    const std::string& head = set.heads[next_head++ % set.heads.size()];
    const auto start = std::chrono::steady_clock::now();
    const bool ok = game.ComputerReply(head);
    micros.push_back(std::chrono::duration<double, std::micro>(
                         std::chrono::steady_clock::now() - start)
                         .count());
    stood += ok;
    benchmark::DoNotOptimize(ok);
  }
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  state.counters["median_us"] = median;
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
  state.counters["words"] = static_cast<double>(set.words);
  state.counters["stood"] =
      static_cast<double>(stood) / static_cast<double>(micros.size());
  medians[name] = median;
}

void BM_Reply_Default_Index(benchmark::State& state) {
  Reply(state, DefaultData, DrawByIndex, "default/index");
}
void BM_Reply_Default_Rows(benchmark::State& state) {
  Reply(state, DefaultData, DrawByRows, "default/rows");
}
void BM_Reply_Million_Index(benchmark::State& state) {
  Reply(state, GeneratedData, DrawByIndex, "million/index");
}
void BM_Reply_Million_Rows(benchmark::State& state) {
  Reply(state, GeneratedData, DrawByRows, "million/rows");
}
// Each strength on the index; ふつう is BM_Reply_Million_Index's reply.
void BM_Reply_Million_Strength(benchmark::State& state) {
  const auto strength = static_cast<store::Strength>(state.range(0));
  const std::string label(store::StrengthText(strength));
  Reply(state, GeneratedData, DrawByIndex, "million/" + label, strength);
  state.SetLabel(label);
}

// The parts of a reply on the million words, to see where its time goes.
void BM_Part_Million(benchmark::State& state) {
  DataSet& set = GeneratedData();
  store::Settings settings;
  settings.MyName = "ぽりん";
  settings.YourName = "ぱむ";
  settings.NounOnly = true;
  shell::Random random(1);
  set.db->ClearHistory();
  std::size_t next_head = 0;
  int turn = 0;
  for (auto _ : state) {
    // Fresh each time: a GameStore remembers its last searches.
    GameStore words(*set.db, settings, random);
    const std::string& head = set.heads[next_head++ % set.heads.size()];
    switch (state.range(0)) {
      case 0:
        benchmark::DoNotOptimize(words.PickWordByHead(head, 0));
        break;
      case 1:
        benchmark::DoNotOptimize(words.ChooseWord(head));
        break;
      case 2:
        benchmark::DoNotOptimize(words.ReadWord(1 + turn % 1000));
        break;
      case 3:
        benchmark::DoNotOptimize(words.NotYetSaid("ねこ", "ねこ"));
        break;
      case 5: {
        store::ShiritoriFilter filter;
        filter.head = head;
        filter.noun_only = true;
        benchmark::DoNotOptimize(set.db->CountShiritoriWords(filter));
        break;
      }
      case 4:
        words.RecordTurn(std::to_string(turn), "かい", turn);
        if (turn % 100 == 99) {
          state.PauseTiming();
          words.ClearHistory();
          state.ResumeTiming();
        }
        break;
    }
    ++turn;
  }
  static const char* const kNames[] = {"PickWordByHead", "ChooseWord",
                                       "ReadWord",       "NotYetSaid",
                                       "RecordTurn",     "CountShiritoriWords"};
  state.SetLabel(kNames[state.range(0)]);
}

BENCHMARK(BM_Reply_Default_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reply_Default_Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reply_Million_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reply_Million_Rows)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_Reply_Million_Strength)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Part_Million)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wadorimina::shiritori

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using wadorimina::shiritori::medians;
  for (const char* set : {"default", "million"}) {
    const std::string s = set;
    if (!medians.count(s + "/index") || !medians.count(s + "/rows")) continue;
    std::printf("%s: median reply %.1f us (index) vs %.1f us (rows): %.0fx\n",
                set, medians[s + "/index"], medians[s + "/rows"],
                medians[s + "/rows"] / medians[s + "/index"]);
  }
  for (const char* strength : {"やさしい", "ふつう", "つよい"}) {
    const std::string key = std::string("million/") + strength;
    if (medians.count(key)) {
      std::printf("million: median reply at %s %.1f us\n", strength,
                  medians[key]);
    }
  }
  return 0;
}
