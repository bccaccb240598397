/*
 * Answers questions from queues and callbacks set beforehand, and keeps what was asked for later
 * inspection. Queued answers are used up front to back, one a call, before any callback or
 * default. Progress windows write into records held here, so this object must outlive them.
 */
#include "shell/scripted_services.h"

#include <algorithm>

namespace wadorimina::shell {

int ScriptedServices::DefaultAnswer(int flags) {
  // The low three bits hold the buttons; the mask drops the icon, so 36 (kMbYesNo + kMbQuestion)
  // gives 4 and answers Yes.
  switch (flags & 7) {
    case kMbYesNoCancel:
    case kMbYesNo:
      return kIdYes;
    default:
      return kIdOk;
  }
}

std::vector<std::string> ScriptedServices::Texts() const {
  std::vector<std::string> texts;
  for (const Message& m : messages) texts.push_back(m.text);
  return texts;
}

int ScriptedServices::MsgBox(const std::string& text, int flags) {
  int answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  } else if (respond) {
    answer = respond(text, flags);
  } else {
    answer = DefaultAnswer(flags);
  }
  // Recorded only once answered, so respond does not yet find its own box in messages.
  messages.push_back({text, flags, answer});
  return answer;
}

std::optional<std::string> ScriptedServices::OpenFileDialog(
    const FileDialogRequest& request) {
  open_requests.push_back(request);
  if (open_answers.empty()) return std::nullopt;
  auto answer = open_answers.front();
  open_answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedServices::SaveFileDialog(
    const FileDialogRequest& request) {
  save_requests.push_back(request);
  if (save_answers.empty()) return std::nullopt;
  auto answer = save_answers.front();
  save_answers.pop_front();
  return answer;
}

void ScriptedServices::SetBusy(bool busy) {
  if (busy) {
    ++busy_calls;
    ++busy_depth;
    // An unmatched SetBusy(false) is ignored below, so the depth never goes negative.
    max_busy_depth = std::max(max_busy_depth, busy_depth);
  } else if (busy_depth > 0) {
    --busy_depth;
  }
}

namespace {

class ScriptedProgress : public ProgressWindow {
 public:
  ScriptedProgress(ScriptedServices& services, std::size_t window)
      : services_(services), window_(window) {}
  ~ScriptedProgress() override { Window().closed = true; }
  void Update(const std::string& text, std::int64_t done,
              std::int64_t total) override {
    Window().updates.push_back({text, done, total});
  }
  bool Cancelled() override {
    const int after = services_.cancel_after_updates;
    // With 2, the answer turns true after the second Update; with 0, at once. Once set, cancelled
    // stays true.
    if (after >= 0 && static_cast<int>(Window().updates.size()) >= after) {
      Window().cancelled = true;
    }
    return Window().cancelled;
  }

 private:
  ScriptedServices::ProgressRecord& Window() {
    // Looked up by index each time, since a later BeginProgress may grow the vector and move its
    // records.
    return services_.progress_windows[window_];
  }
  ScriptedServices& services_;
  std::size_t window_;
};

}  // namespace

std::unique_ptr<ProgressWindow> ScriptedServices::BeginProgress() {
  progress_windows.emplace_back();
  return std::make_unique<ScriptedProgress>(*this, progress_windows.size() - 1);
}

void ScriptedServices::DoEvents() {
  ++do_events;
  if (on_do_events) on_do_events();
}

std::optional<std::string> ScriptedServices::AskDigits(
    const std::string& text) {
  digit_questions.push_back(text);
  // A queued nullopt cancels too, without asking answer_digits.
  if (digit_answers.empty()) {
    return answer_digits ? answer_digits(text) : std::nullopt;
  }
  std::optional<std::string> answer = digit_answers.front();
  digit_answers.pop_front();
  return answer;
}

}  // namespace wadorimina::shell
