// A GameView that keeps what the flow showed, for tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shiritori/game_view.h"

namespace wadorimina::shiritori {

struct BoxState {
  std::string text;
  bool enabled = true;
  bool read_only = false;
  int select_alls = 0;
};

class RecordingView : public GameView {
 public:
  void SetTitle(const std::string& text) override { title = text; }
  void SetMyName(const std::string& text) override { my_name = text; }
  void SetYourName(const std::string& text) override { your_name = text; }
  void SetTimes(const std::string& text) override { times = text; }
  void SetTalk(int row, const std::string& text) override {
    talk.at(row) = text;
  }
  std::string BoxText(Box box) const override { return Get(box).text; }
  void SetBoxText(Box box, const std::string& text) override {
    Get(box).text = text;
  }
  void SetBoxEnabled(Box box, bool enabled) override {
    Get(box).enabled = enabled;
  }
  void SetBoxReadOnly(Box box, bool read_only) override {
    Get(box).read_only = read_only;
  }
  void SelectAll(Box box) override { ++Get(box).select_alls; }
  void SetOkEnabled(bool enabled) override { ok_enabled = enabled; }
  void SetStartEnabled(bool enabled) override { start_enabled = enabled; }
  void SetFocus(Focus f) override { focus = f; }
  void SetBusy(bool busy) override {
    busy_depth += busy ? 1 : -1;
    if (busy) ++busy_spells;
  }
  void Beep() override { ++beeps; }
  void Tell(const std::string& text) override { told.push_back(text); }
  void Speak(const std::string& text) override { spoken.push_back(text); }
  bool DrawsPictures() const override { return draws_pictures; }
  void ShowPictures(const std::string& mine,
                    const std::string& yours) override {
    my_picture = mine;
    your_picture = yours;
  }
  void ShowCards(const std::vector<Card>& c) override { cards = c; }

  BoxState& Get(Box box) {
    return box == Box::kYourTalk ? your_talk : your_word;
  }
  const BoxState& Get(Box box) const {
    return box == Box::kYourTalk ? your_talk : your_word;
  }

  std::string title, my_name, your_name, times;
  std::array<std::string, kTalkRows> talk;
  BoxState your_talk, your_word;
  bool ok_enabled = true;
  bool start_enabled = true;
  Focus focus = Focus::kYourTalk;
  std::vector<std::string> told;
  int busy_depth = 0;
  int busy_spells = 0;
  int beeps = 0;
  std::vector<std::string> spoken;
  bool draws_pictures = false;
  std::string my_picture, your_picture;
  std::vector<Card> cards;
};

}  // namespace wadorimina::shiritori
