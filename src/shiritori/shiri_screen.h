// The shiritori screen frmShiri: its controls and events over the turn flow.
#pragma once

#include <array>
#include <vector>

#include "shell/form_names.h"
#include "shell/screen.h"
#include "shiritori/game.h"
#include "shiritori/picture_cards.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wadorimina::shell {
class KanaBoard;
}

namespace wadorimina::shiritori {

using shell::kShiriForm;

class ShiriScreen : public shell::Screen, private GameView {
  Q_OBJECT

 public:
  explicit ShiriScreen(shell::AppContext& app);

  ShiriGame& game() { return game_; }

  // The rule screen calls this when it has saved new rules or names.
  virtual void ShowShiriHeadings();
  // Whether the screen has been prepared since it was last left; the next
  // activation prepares it otherwise.
  bool Prepared() const { return prepared_; }

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReturnToMenu();
  void cmdRule_Click();
  void cmdEnd_Click();
  void HideSameWord();
  QLineEdit* BoxOf(Box box) const;
  // Draws a talk line whole inside the bubble, its pictures large.
  void DrawTalk(int row);

  // GameView
  void SetTitle(const std::string& text) override;
  void SetMyName(const std::string& text) override;
  void SetYourName(const std::string& text) override;
  void SetTimes(const std::string& text) override;
  void SetTalk(int row, const std::string& text) override;
  std::string BoxText(Box box) const override;
  void SetBoxText(Box box, const std::string& text) override;
  void SetBoxEnabled(Box box, bool enabled) override;
  void SetBoxReadOnly(Box box, bool read_only) override;
  void SelectAll(Box box) override;
  void SetOkEnabled(bool enabled) override;
  void SetStartEnabled(bool enabled) override;
  void SetFocus(Focus focus) override;
  void SetBusy(bool busy) override;
  void Beep() override;
  void Tell(const std::string& text) override;
  void Speak(const std::string& text) override;
  bool DrawsPictures() const override;
  void ShowPictures(const std::string& mine, const std::string& yours) override;
  void ShowCards(const std::vector<Card>& cards) override;

  ShiriGame game_;
  bool prepared_ = false;
  QLabel* lblTitle = nullptr;
  QLabel* lblMyName = nullptr;
  std::array<QLabel*, kTalkRows> lblMyTalk{};
  std::array<std::string, kTalkRows> talk_{};  // the lines as the game gave
  QFrame* fraMyTalk = nullptr;
  QLabel* lblYourName = nullptr;
  QLabel* lblYourTalkCaption = nullptr;
  QLineEdit* txtYourTalk = nullptr;
  QLabel* lblYourWordCaption = nullptr;
  QLineEdit* txtYourWord = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdHint = nullptr;
  QLabel* lblTimes = nullptr;
  QPushButton* cmdRule = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdEnd = nullptr;
  shell::KanaBoard* board_ = nullptr;
  // The pictures of the computer's word and of the player's, and えでこたえる's
  // cards.
  QLabel* picMyWord = nullptr;
  QLabel* picYourWord = nullptr;
  QFrame* fraCards = nullptr;
  std::array<QPushButton*, kCards> cmdCard{};
};

}  // namespace wadorimina::shiritori
