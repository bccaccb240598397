// Stand-ins for the screens and the platform, so that the benchmarks time
// the rule code alone.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "haiku/composer.h"
#include "shell/services.h"
#include "shiritori/game.h"
#include "shiritori/game_view.h"
#include "store/settings.h"

namespace wadorimina::bench {

// Answers every box with OK and cancels every dialog; keeps the last
// clipboard text.
class QuietServices : public shell::Services {
 public:
  int MsgBox(const std::string&, int) override { return shell::kIdOk; }
  std::optional<std::string> OpenFileDialog(
      const shell::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(
      const shell::FileDialogRequest&) override {
    return std::nullopt;
  }
  void Beep() override {}
  void SetBusy(bool) override {}
  void SetClipboardText(const std::string& text) override { last = text; }
  void DoEvents() override {}
  std::string last;
};

class NullGameView : public shiritori::GameView {
 public:
  void SetTitle(const std::string&) override {}
  void SetMyName(const std::string&) override {}
  void SetYourName(const std::string&) override {}
  void SetTimes(const std::string&) override {}
  void SetTalk(int, const std::string&) override {}
  std::string BoxText(shiritori::Box) const override { return ""; }
  void SetBoxText(shiritori::Box, const std::string&) override {}
  void SetBoxEnabled(shiritori::Box, bool) override {}
  void SetBoxReadOnly(shiritori::Box, bool) override {}
  void SelectAll(shiritori::Box) override {}
  void SetOkEnabled(bool) override {}
  void SetStartEnabled(bool) override {}
  void SetFocus(shiritori::Focus) override {}
  void SetBusy(bool) override {}
  void Beep() override {}
  void Tell(const std::string&) override {}
};

class QuietHaikuView : public haiku::HaikuView {
 public:
  void SetTitle(const std::string&) override {}
  void SetRow(int, const std::string& word, const std::string&) override {
    benchmark::DoNotOptimize(word.data());
  }
  void FocusStart() override {}
};

// The rules of the benchmarks' games.
inline store::Settings GameSettings() {
  store::Settings settings;
  settings.MyName = "ぽりん";
  settings.YourName = "ぱむ";
  settings.NounOnly = true;
  return settings;
}

// Seconds of the computer's first reply to か in a fresh game on db.
inline double FirstReply(store::Store& db) {
  const store::Settings settings = GameSettings();
  shell::Random random(1);
  NullGameView view;
  shiritori::ShiriGame game(
      view, [&]() -> store::Store& { return db; }, settings, random);
  game.StartGame();
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(game.ComputerReply("か"));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// Seconds of はじめ with the computer going first: the history cleared,
// its first word chosen and written down.
inline double GameStart(store::Store& db) {
  store::Settings settings = GameSettings();
  settings.Saki = true;
  shell::Random random(1);
  NullGameView view;
  shiritori::ShiriGame game(
      view, [&]() -> store::Store& { return db; }, settings, random);
  const auto start = std::chrono::steady_clock::now();
  game.StartGame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// The median of a run's figures.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace wadorimina::bench
