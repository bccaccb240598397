// The platform services on Qt Widgets: message boxes, file dialogs, the
// beep, the busy pointer, the clipboard, one pass of pending events and the
// voice.
#pragma once

#include <QWidget>
#include <functional>

#include "shell/qt_voice.h"
#include "shell/services.h"

namespace wadorimina::shell {

class QtServices : public Services {
 public:
  QtServices() = default;
  ~QtServices() override;

  // The window that dialogs are shown over (e.g. the active screen);
  // without it they belong to the application's active window.
  void SetParentProvider(std::function<QWidget*()> provider) {
    parent_provider_ = std::move(provider);
  }
  // Qt's own file dialog instead of the desktop's; always so under the
  // offscreen platform, where a native dialog could never be answered.
  void SetNonNativeFileDialogs(bool on) { non_native_ = on; }

  int MsgBox(const std::string& text, int flags) override;
  std::optional<std::string> AskDigits(const std::string& text) override;
  std::optional<std::string> OpenFileDialog(
      const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(
      const FileDialogRequest& request) override;
  void Beep() override;
  void SetBusy(bool busy) override;
  void SetClipboardText(const std::string& text) override;
  void DoEvents() override;
  // Begins looking for the voice, so that it is ready when first needed.
  void StartVoice() { voice_.Start(); }
  void Speak(const std::string& text) override;
  bool VoiceAvailable() override;
  std::unique_ptr<ProgressWindow> BeginProgress() override;

  int busy_depth() const { return busy_depth_; }

 private:
  QWidget* DialogParent() const;
  std::optional<std::string> RunFileDialog(const FileDialogRequest& request,
                                           bool save);

  std::function<QWidget*()> parent_provider_;
  bool non_native_ = false;
  int busy_depth_ = 0;
  QtVoice voice_;
};

// The message box text as shown: a carriage return (alone or before a line
// feed) becomes one line break.
QString MessageTextForDisplay(const std::string& text);

}  // namespace wadorimina::shell
