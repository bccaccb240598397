// The computer player's voice: Qt's text-to-speech (speech-dispatcher with
// espeak-ng's Japanese voice on Debian), slowed for children. It runs on a
// thread of its own, because speech-dispatcher can keep a caller waiting
// for seconds (or for ever when the machine has no sound); the screens
// never wait for it. It speaks through a speech-dispatcher of its own
// (speech_server.h), so that none is left running after the program.
#pragma once

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "shell/speech_server.h"

class QThread;

namespace wadorimina::shell {

class VoiceWorker;

class QtVoice {
 public:
  // Slower than the voice's own pace (-1 slowest, 0 its own, 1 fastest).
  static constexpr double kChildRate = -0.35;

  QtVoice();
  ~QtVoice();
  QtVoice(const QtVoice&) = delete;
  QtVoice& operator=(const QtVoice&) = delete;

  // Looks for the Japanese voice in the background (speech-dispatcher takes
  // a second or two); Say and Available start it too.
  void Start();
  // Queued behind what is still being read; dropped where there is no
  // Japanese voice.
  void Say(const QString& text);
  // Whether a Japanese voice was found; the first question waits for the
  // answer up to wait_ms, and no is said while it is still unknown.
  bool Available(int wait_ms = 3000);

 private:
  friend class VoiceWorker;
  enum class Found { kUnknown, kYes, kNo };
  void Report(bool found);

  std::once_flag started_;
  QThread* thread_ = nullptr;
  VoiceWorker* worker_ = nullptr;
  std::mutex mutex_;
  std::condition_variable answered_;
  Found found_ = Found::kUnknown;
  bool waited_ = false;
  // The voice's own speech-dispatcher, ended with it.
  std::unique_ptr<SpeechServer> server_;
};

}  // namespace wadorimina::shell
