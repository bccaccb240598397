// The shiritori game's turn flow and its verdicts, without widgets: it reads
// the settings, works on the data file and tells a GameView what to show.
// The rules themselves are in shiritori/judges.h.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app_state.h"
#include "shiritori/game_view.h"
#include "shiritori/word_choice.h"
#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::shiritori {

enum class Side { kPlayer, kComputer };

// Kinds of talk line.
enum class TalkKind { kText = 0, kWord = 1, kReading = 2 };

// Told once a game when its words could not be stored; the game goes on.
inline constexpr std::string_view kWordsNotKept =
    "しりとりの言葉をデータファイルに書き込めませんでした。"
    "しりとりはこのまま続けられます。";

inline constexpr std::string_view kFirstTalk =
    "始めるには「はじめ」ボタンを押してね";

inline constexpr int kHintWords = 3;
inline constexpr std::string_view kHintOpening = "ヒントだよ：";
inline constexpr std::string_view kNoHint =
    "ごめんね、ヒントになる言葉が見つからないよ";

// The questions of ルール and やめる (a carriage return breaks the line).
std::string RuleQuestion();
std::string LeaveQuestion(bool game_running);

class ShiriGame {
 public:
  // db is asked for the open data file at every step, since the options
  // screen may switch it between events.
  ShiriGame(GameView& view, std::function<store::Store&()> db,
            const store::Settings& settings, shell::Random& random);

  // The step the screen runs on activation when it is not yet prepared.
  void Prepare();

  void ShowShiriHeadings();
  void ShowTimes();
  void ShowTalk(std::string_view text, TalkKind kind = TalkKind::kText);
  void StopGame();
  void OpenInput();
  void StartGame();

  // Up to three words the player could say now, as a line of the computer;
  // nothing else of the game changes.
  void ShowHint();

  // えでこたえる: the card's reading and writing answer as if typed.
  void AnswerCard(std::size_t index);
  const std::vector<Card>& Cards() const { return cards_; }

  bool TakeReading();  // Enter in txtYourTalk; false when refused
  void EnterInWord();  // Enter in txtYourWord
  void PlayerTurn();   // cmdOK

  // The computer's answer to a player's word whose tail is head: choose,
  // show, judge and record. False when the computer lost.
  bool ComputerReply(const std::string& head);

  // The verdicts: true when the word passes; on failure the lines are
  // written and, when the game ends, StopGame has run.
  bool JudgeEmpty();
  bool JudgeChain();
  // Length, ん and said before (shiritori/judges.h), for a word that follows
  // on; the first fault ends the game.
  bool JudgeWord(Side side);
  bool JudgeLimit();
  bool JudgeNoWord(const std::optional<Kid>& kid);

  // ShowTalk that reads spoken aloud instead of the line itself.
  void ShowTalkSaying(std::string_view text, TalkKind kind,
                      std::string_view spoken);
  // "…の負け" for the side that lost.
  std::string LossEnding(Side side) const;

  // A game is running exactly while txtYourWord is enabled.
  bool GameRunning() const { return running_; }
  int Times() const { return times_; }
  int TalkLines() const { return talk_lines_; }
  const std::string& MyWord() const { return my_word_; }
  const std::string& MyReading() const { return my_reading_; }
  const std::array<std::string, kTalkRows>& Talk() const { return talk_; }

  // Benchmarks compare the store's index with a draw over all rows.
  void SetRowDraw(RowDraw draw) { draw_ = draw; }

 private:
  GameStore Words();
  // The computer's word is asked about the history by its key, through the
  // GameStore that chose it; without a key nothing counts as said before.
  bool JudgeWord(Side side, std::optional<Kid> my_kid, GameStore& words);
  std::string Reading(Side side) const;
  // The game ends with side the loser: recorded, then stopped.
  void Lost(Side side);
  // After a write the game could not keep: tells the player, once a game.
  void Unkept();
  std::string PictureOf(const std::string& reading, const std::string& word);
  void ShowPictures();
  // The player's turn begins: the cards, when the child answers with them.
  void DealCards();
  // Puts a line as it is shown into the talk area, the next one down or,
  // with in_place_of_last, in place of the newest.
  void WriteTalk(std::string line, std::string_view spoken,
                 bool in_place_of_last);

  GameView& view_;
  std::function<store::Store&()> db_;
  const store::Settings& settings_;
  shell::Random& random_;
  RowDraw draw_ = DrawByIndex;

  int times_ = -1;
  std::string my_word_;
  std::string my_reading_;
  int talk_lines_ = 0;
  std::array<std::string, kTalkRows> talk_;
  // The newest line is a hint: the next hint takes its place.
  bool hint_last_ = false;
  bool running_ = false;
  GameWords said_;
  bool told_unkept_ = false;
  std::string my_picture_, your_picture_;
  std::vector<Card> cards_;
  std::vector<store::TaughtWord> taught_;  // learned in this game
};

}  // namespace wadorimina::shiritori
