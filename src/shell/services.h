// What screens ask of the platform, behind one interface, so that a test can
// answer a question and see what was shown. No widgets here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wadorimina::shell {

// Message box flags, added together: buttons, then an icon.
inline constexpr int kMbOk = 0;
inline constexpr int kMbOkCancel = 1;
inline constexpr int kMbYesNoCancel = 3;
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbQuestion = 32;
inline constexpr int kMbInformation = 64;
// Answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The title of every message box.
inline constexpr const char* kMessageTitle = "PALO";

struct FileDialogRequest {
  std::string title;
  std::string initial_name;
  // (label, patterns), e.g. {"テキストファイル (*.TXT)", "*.TXT"}.
  std::vector<std::pair<std::string, std::string>> filters;
  bool must_exist = false;         // open: only an existing file
  bool confirm_overwrite = false;  // save: ask before replacing
};

// The window of a long operation: a line of text, a bar and a キャンセル
// button. It appears only once the operation has run for about a second,
// and every Update lets the program's windows repaint.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // done of total; total 0 while it is not known (the bar then only moves).
  virtual void Update(const std::string& text, std::int64_t done,
                      std::int64_t total) = 0;
  // キャンセル was pressed, or the window closed.
  virtual bool Cancelled() = 0;
};

class Services {
 public:
  virtual ~Services() = default;
  // text: a carriage return (character 13) is a line break. Returns kIdOk,
  // kIdCancel, kIdYes or kIdNo.
  virtual int MsgBox(const std::string& text, int flags) = 0;
  // nullopt when cancelled.
  virtual std::optional<std::string> OpenFileDialog(
      const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(
      const FileDialogRequest& request) = 0;
  virtual void Beep() = 0;
  // Nested: the pointer is busy while any SetBusy(true) is unmatched.
  virtual void SetBusy(bool busy) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // Lets pending window events run once.
  virtual void DoEvents() = 0;
  // Closed when the object goes. By default no window, never cancelled.
  virtual std::unique_ptr<ProgressWindow> BeginProgress();
  // Reads text aloud in Japanese, after whatever is still being read; says
  // nothing where no Japanese voice can be used (as here, by default).
  virtual void Speak(const std::string& text) {}
  // Whether a Japanese voice can be used here.
  virtual bool VoiceAvailable() { return false; }
  // A question answered by typing digits, in a box that starts empty and is
  // never read aloud: what was typed, nullopt when cancelled.
  virtual std::optional<std::string> AskDigits(const std::string& text) {
    return std::nullopt;
  }
};

// Busy pointer for a scope.
class BusyPointer {
 public:
  explicit BusyPointer(Services& services) : services_(services) {
    services_.SetBusy(true);
  }
  ~BusyPointer() { services_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Services& services_;
};

}  // namespace wadorimina::shell
