// The computer's three strengths side by side: 1,000 whole games each, at
// one fixed seed, on a copy of the default data file with its own settings,
// against a player who answers with a random noun that passes every judge.
//
// Reports per strength: median_tail_nouns (over the computer's accepted
// words, the nouns that begin the tail it leaves the player) and
// player_wins (the player's share of the games); a summary compares both
// with ふつう.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_files.h"
#include "shiritori/game.h"
#include "shiritori/tail.h"
#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::shiritori {
namespace {

namespace fs = std::filesystem;

constexpr int kGames = 1000;
constexpr std::uint64_t kComputerSeed = 20261220;
constexpr std::uint64_t kPlayerSeed = 16;

// Keeps only what the simulated player types and the last talk line.
class PlayView : public GameView {
 public:
  void SetTitle(const std::string&) override {}
  void SetMyName(const std::string&) override {}
  void SetYourName(const std::string&) override {}
  void SetTimes(const std::string&) override {}
  void SetTalk(int row, const std::string& text) override {
    if (!text.empty()) last_line = text;
  }
  std::string BoxText(Box box) const override {
    return box == Box::kYourTalk ? reading : word;
  }
  void SetBoxText(Box box, const std::string& text) override {
    (box == Box::kYourTalk ? reading : word) = text;
  }
  void SetBoxEnabled(Box, bool) override {}
  void SetBoxReadOnly(Box, bool) override {}
  void SelectAll(Box) override {}
  void SetOkEnabled(bool) override {}
  void SetStartEnabled(bool) override {}
  void SetFocus(Focus) override {}
  void SetBusy(bool) override {}
  void Beep() override {}
  void Tell(const std::string&) override {}

  std::string reading, word, last_line;
};

using bench::TempFolder;

struct Outcome {
  double median_tail_nouns = 0;
  double player_wins = 0;
  long replies = 0;
  double mean_words = 0;
};

std::map<store::Strength, Outcome> outcomes;

Outcome Play(store::Strength strength) {
  TempFolder folder;
  const fs::path path = folder.path() / "PALODT.MDB";
  fs::copy_file(WADORIMINA_DEFAULT_DATA, path);
  std::unique_ptr<store::Store> db = bench::OpenOrDie(path.string());
  store::Settings settings;
  store::LoadSettings(*db, settings);
  settings.Tsuyosa = strength;
  store::Settings player = settings;  // the player says nouns only
  player.NounOnly = true;
  // Both players' draws are fixed: the same games up to the first choice
  // that the strength changes.
  shell::Random random(kComputerSeed);
  shell::Random player_random(kPlayerSeed);
  PlayView view;
  ShiriGame game(
      view, [&]() -> store::Store& { return *db; }, settings, random);

  std::vector<std::int64_t> tail_nouns;
  long player_wins = 0;
  long words = 0;
  const std::string computer_lost = settings.MyName + "の負け(;_;)";
  for (int g = 0; g < kGames; ++g) {
    game.StartGame();
    while (game.GameRunning()) {
      const std::optional<std::string> head =
          game.Times() == 0 ? std::nullopt
                            : std::optional(TailOf(game.MyReading()));
      GameStore words_for_player(*db, player, player_random);
      const std::vector<Kid> pick = words_for_player.Hints(head, 1);
      if (pick.empty()) break;  // the player has no word: the computer wins
      const ReadWordResult said = words_for_player.ReadWord(pick[0]);
      view.reading = said.reading;
      view.word = said.word;
      const int before = game.Times();
      game.PlayerTurn();
      if (game.GameRunning() && game.Times() == before + 2) {
        GameStore words_now(*db, settings, random);
        tail_nouns.push_back(words_now.NounsAfter(TailOf(game.MyReading())));
      }
    }
    words += game.Times();
    if (view.last_line.ends_with(computer_lost)) ++player_wins;
  }
  Outcome out;
  std::sort(tail_nouns.begin(), tail_nouns.end());
  out.median_tail_nouns =
      tail_nouns.empty()
          ? 0
          : static_cast<double>(tail_nouns[tail_nouns.size() / 2]);
  out.player_wins = static_cast<double>(player_wins) / kGames;
  out.replies = static_cast<long>(tail_nouns.size());
  out.mean_words = static_cast<double>(words) / kGames;
  return out;
}

void BM_Games(benchmark::State& state) {
  const auto strength = static_cast<store::Strength>(state.range(0));
  Outcome out;
  for (auto _ : state) out = Play(strength);
  outcomes[strength] = out;
  state.counters["median_tail_nouns"] = out.median_tail_nouns;
  state.counters["player_wins"] = out.player_wins;
  state.counters["replies"] = static_cast<double>(out.replies);
  state.counters["words_per_game"] = out.mean_words;
  state.SetLabel(std::string(store::StrengthText(strength)));
}

BENCHMARK(BM_Games)->DenseRange(0, 2)->Iterations(1)->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace wadorimina::shiritori

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using wadorimina::shiritori::outcomes;
  using wadorimina::store::Strength;
  if (outcomes.size() != 3) return 0;
  const auto& easy = outcomes[Strength::kEasy];
  const auto& normal = outcomes[Strength::kNormal];
  const auto& strong = outcomes[Strength::kStrong];
  std::printf(
      "median nouns after the computer's tail: やさしい %.0f, ふつう %.0f, "
      "つよい %.0f (%.2fx and %.2fx of ふつう)\n",
      easy.median_tail_nouns, normal.median_tail_nouns,
      strong.median_tail_nouns,
      easy.median_tail_nouns / normal.median_tail_nouns,
      strong.median_tail_nouns / normal.median_tail_nouns);
  std::printf(
      "player's share of wins: やさしい %.3f, ふつう %.3f, つよい %.3f\n",
      easy.player_wins, normal.player_wins, strong.player_wins);
  return 0;
}
