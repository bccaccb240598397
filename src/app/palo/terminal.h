// The platform services and the shiritori view of a terminal: messages are
// printed, questions take their first answer, the clipboard is kept.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "shell/services.h"
#include "shiritori/game.h"
#include "shiritori/game_view.h"
#include "word_list/byte_source.h"
#include "word_list/writing.h"

namespace wadorimina::palo {

// A message box's text as lines: its carriage returns become line ends.
std::string AsLines(const std::string& text);

// Standard input as the bytes of a word list ("-" for a file).
class StreamByteSource : public word_list::ByteSource {
 public:
  explicit StreamByteSource(std::istream& in) : in_(in) {}
  Status Read(std::string& piece) override;

 private:
  std::istream& in_;
};

// Standard output as the file a word list is saved to.
class StreamByteSink : public word_list::ByteSink {
 public:
  explicit StreamByteSink(std::ostream& out) : out_(out) {}
  bool Write(std::string_view bytes) override;

 private:
  std::ostream& out_;
};

class TerminalServices : public shell::Services {
 public:
  explicit TerminalServices(std::ostream& out) : out_(out) {}
  int MsgBox(const std::string& text, int flags) override;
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
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void DoEvents() override {}

  std::string clipboard;

 private:
  std::ostream& out_;
};

// Prints each talk line once, as the game adds it.
class TerminalGameView : public shiritori::GameView {
 public:
  explicit TerminalGameView(std::ostream& out) : out_(out) {}
  void Attach(const shiritori::ShiriGame* game) { game_ = game; }

  void SetTitle(const std::string&) override {}
  void SetMyName(const std::string&) override {}
  void SetYourName(const std::string&) override {}
  void SetTimes(const std::string& text) override { times = text; }
  void SetTalk(int row, const std::string& text) override;
  std::string BoxText(shiritori::Box box) const override {
    return box == shiritori::Box::kYourTalk ? your_talk : your_word;
  }
  void SetBoxText(shiritori::Box box, const std::string& text) override {
    (box == shiritori::Box::kYourTalk ? your_talk : your_word) = text;
  }
  void SetBoxEnabled(shiritori::Box, bool) override {}
  void SetBoxReadOnly(shiritori::Box, bool) override {}
  void SelectAll(shiritori::Box) override {}
  void SetOkEnabled(bool) override {}
  void SetStartEnabled(bool) override {}
  void SetFocus(shiritori::Focus) override {}
  void SetBusy(bool) override {}
  void Beep() override { ++beeps; }
  void Tell(const std::string& text) override;

  std::string your_talk, your_word, times;
  int beeps = 0;

 private:
  std::ostream& out_;
  const shiritori::ShiriGame* game_ = nullptr;
};

}  // namespace wadorimina::palo
