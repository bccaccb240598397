// What the turn flow asks of the shiritori screen. The screen implements it
// with its controls; tests implement it with plain fields.
#pragma once

#include <string>
#include <vector>

namespace wadorimina::shiritori {

enum class Box { kYourTalk, kYourWord };  // txtYourTalk, txtYourWord
enum class Focus { kYourTalk, kYourWord, kOk, kStart };

inline constexpr int kTalkRows = 4;  // lblMyTalk(0) to lblMyTalk(3)

// A picture card of えでこたえる.
struct Card {
  std::string word;     // 言葉
  std::string reading;  // 読み
  std::string picture;  // empty for a word the file has no picture of
  bool passes = false;  // every judge in force lets it through now
};

class GameView {
 public:
  virtual ~GameView() = default;

  virtual void SetTitle(const std::string& text) = 0;     // lblTitle
  virtual void SetMyName(const std::string& text) = 0;    // lblMyName
  virtual void SetYourName(const std::string& text) = 0;  // lblYourName
  virtual void SetTimes(const std::string& text) = 0;     // lblTimes
  // row 0 is the top line.
  virtual void SetTalk(int row, const std::string& text) = 0;

  virtual std::string BoxText(Box box) const = 0;
  virtual void SetBoxText(Box box, const std::string& text) = 0;
  virtual void SetBoxEnabled(Box box, bool enabled) = 0;
  virtual void SetBoxReadOnly(Box box, bool read_only) = 0;
  virtual void SelectAll(Box box) = 0;

  virtual void SetOkEnabled(bool enabled) = 0;     // cmdOK
  virtual void SetStartEnabled(bool enabled) = 0;  // cmdStart
  virtual void SetFocus(Focus focus) = 0;

  // Nested like shell::Services::SetBusy.
  virtual void SetBusy(bool busy) = 0;
  virtual void Beep() = 0;
  // A report of the program's own, in a message box (text: carriage returns
  // break lines).
  virtual void Tell(const std::string& text) = 0;
  // Reads a text aloud (a view without a voice keeps quiet).
  virtual void Speak(const std::string& text) {}

  // Pictures: a view that cannot draw them says so and ignores them.
  virtual bool DrawsPictures() const { return false; }
  // The pictures of the computer's last word and of the player's word; an
  // empty one is none.
  virtual void ShowPictures(const std::string& mine, const std::string& yours) {
  }
  // The picture cards for the player's turn; none hides them.
  virtual void ShowCards(const std::vector<Card>& cards) {}
};

}  // namespace wadorimina::shiritori
