// A speech-dispatcher of the program's own, which ends with the program.
// The one that libspeechd starts by itself outlives its caller (and with no
// sound device it hangs mid-sentence and ignores SIGTERM), so the voice
// connects to this one instead, through SPEECHD_ADDRESS.
//
// A small watcher process holds the server in a process group of its own.
// The watcher waits on a pipe whose other end only this process holds: when
// the object is destroyed, or the program ends in any way (a crash, a kill),
// the pipe closes and the watcher ends the whole group, the server's speech
// modules included.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace wadorimina::shell {

class SpeechServer {
 public:
  // The seconds the server waits for a client before it ends by itself.
  static constexpr int kIdleSeconds = 5;

  // Starts command (the server's program and its first arguments; the
  // socket, its folder and the idle time are added) in a new folder under
  // parent_folder. nullptr when the program is not found or cannot be
  // started.
  static std::unique_ptr<SpeechServer> Start(
      const std::string& parent_folder,
      const std::vector<std::string>& command = {"speech-dispatcher"});
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  // Waits up to wait for the server's socket; false when it never came.
  bool WaitReady(std::chrono::milliseconds wait);
  // What SPEECHD_ADDRESS says to reach it.
  std::string Address() const { return "unix_socket:" + socket_; }
  const std::string& socket() const { return socket_; }
  // The process group of the server and what it starts.
  pid_t group() const { return group_; }

 private:
  SpeechServer() = default;

  std::string folder_;
  std::string socket_;
  pid_t watcher_ = -1;
  pid_t group_ = -1;
  int pipe_ = -1;  // the write end; closing it ends the server
};

// The folder for the server's socket: $XDG_RUNTIME_DIR, or the system's
// temporary folder.
std::string SpeechServerParentFolder();

}  // namespace wadorimina::shell
