// Services for tests: records everything the program showed and answers
// from a script. No window ever opens.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/services.h"

namespace wadorimina::shell {

class ScriptedServices : public Services {
 public:
  struct Message {
    std::string text;  // as passed, carriage returns included
    int flags = 0;
    int answer = 0;  // what the script answered
  };

  // The answer of a message box: the front of `answers` when it is not
  // empty, else `respond` when set, else the first button (OK for flags 0
  // and 1, Yes for 3 and 4), as if the user pressed Enter.
  std::deque<int> answers;
  std::function<int(const std::string& text, int flags)> respond;
  std::vector<Message> messages;

  // File dialogs answer from their queues; an empty queue cancels.
  std::deque<std::optional<std::string>> open_answers;
  std::deque<std::optional<std::string>> save_answers;
  std::vector<FileDialogRequest> open_requests;
  std::vector<FileDialogRequest> save_requests;

  // AskDigits answers from its queue, else from answer_digits when set,
  // else cancels.
  std::deque<std::optional<std::string>> digit_answers;
  std::function<std::optional<std::string>(const std::string& text)>
      answer_digits;
  std::vector<std::string> digit_questions;

  int beeps = 0;
  int busy_depth = 0;  // unmatched SetBusy(true) calls
  int max_busy_depth = 0;
  int busy_calls = 0;                  // SetBusy(true) calls in all
  std::vector<std::string> clipboard;  // every text put, in order
  int do_events = 0;
  // Runs at every DoEvents, e.g. QCoreApplication::processEvents.
  std::function<void()> on_do_events;
  std::vector<std::string> spoken;  // every text asked to be read, in order
  bool voice_available = true;

  // Every progress window, in order, with each Update it was given.
  struct ProgressUpdate {
    std::string text;
    std::int64_t done = 0, total = 0;
  };
  struct ProgressRecord {
    std::vector<ProgressUpdate> updates;
    bool closed = false;
    bool cancelled = false;  // Cancelled() answered true
  };
  std::vector<ProgressRecord> progress_windows;
  // キャンセル is pressed once a window has had this many updates (never
  // when negative).
  int cancel_after_updates = -1;

  // The first button of a box with these flags.
  static int DefaultAnswer(int flags);
  // The message texts, in order.
  std::vector<std::string> Texts() const;

  int MsgBox(const std::string& text, int flags) override;
  std::optional<std::string> OpenFileDialog(
      const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(
      const FileDialogRequest& request) override;
  void Beep() override { ++beeps; }
  void SetBusy(bool busy) override;
  void SetClipboardText(const std::string& text) override {
    clipboard.push_back(text);
  }
  void DoEvents() override;
  std::unique_ptr<ProgressWindow> BeginProgress() override;
  void Speak(const std::string& text) override { spoken.push_back(text); }
  bool VoiceAvailable() override { return voice_available; }
  std::optional<std::string> AskDigits(const std::string& text) override;
};

}  // namespace wadorimina::shell
