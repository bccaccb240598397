#include "shell/speech_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace wadorimina::shell {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};

// The program's path as execv needs it, looked up in PATH.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return access(name.c_str(), X_OK) == 0 ? name : "";
  }
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

void Pause(long milliseconds) {
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Reaps what has ended among the watcher's children, for up to milliseconds;
// true when none is left.
bool ReapFor(long milliseconds) {
  for (long waited = 0;; waited += 20) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return true;
    if (waited >= milliseconds) return false;
    Pause(20);
  }
}

// The watcher, between fork and _exit: only async-signal-safe calls, since
// the program has other threads.
[[noreturn]] void Watch(int end_read, int end_write, int pid_write, int null_fd,
                        const char* program, char* const argv[]) {
  close(end_write);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  // A Ctrl+C or a kill aimed at the program's group must not take the
  // watcher before the server: the pipe says when the program is gone.
  for (int s : kEndSignals) sigaction(s, &ignore, nullptr);
  // Whatever the server starts and leaves comes here to be reaped.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t server = fork();
  if (server == 0) {
    setpgid(0, 0);
    // The watcher killed outright takes the server with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int s : kEndSignals) sigaction(s, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close(end_read);
    close(pid_write);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    // Nothing of the program's (its data file, its display) goes along.
    close_range(3, ~0U, 0);
    execv(program, argv);
    _exit(127);
  }
  if (server > 0) setpgid(server, server);  // whichever of the two runs first
  const ssize_t told = write(pid_write, &server, sizeof server);
  close(pid_write);
  if (server < 0 || told != sizeof server) _exit(1);
  // Meanwhile what ends is reaped, so that a server that could not start
  // is seen gone.
  for (;;) {
    pollfd end = {end_read, POLLIN, 0};
    const int ready = poll(&end, 1, 100);
    if (ready > 0 || (ready < 0 && errno != EINTR)) break;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
  kill(-server, SIGTERM);
  if (!ReapFor(300)) {
    kill(-server, SIGKILL);
    ReapFor(1000);
  }
  _exit(0);
}

}  // namespace

std::string SpeechServerParentFolder() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') return runtime;
  return std::filesystem::temp_directory_path().string();
}

std::unique_ptr<SpeechServer> SpeechServer::Start(
    const std::string& parent_folder, const std::vector<std::string>& command) {
  if (command.empty()) return nullptr;
  const std::string program = FindProgram(command[0]);
  if (program.empty()) return nullptr;
  std::string folder = parent_folder + "/wadorimina-voice-XXXXXX";
  if (!mkdtemp(folder.data())) return nullptr;
  std::unique_ptr<SpeechServer> server(new SpeechServer);
  server->folder_ = folder;
  server->socket_ = folder + "/speechd.sock";

  // Everything the child needs is made before the fork.
  std::vector<std::string> args = command;
  for (const char* arg : {"--run-single", "--log-level", "1",
                          "--communication-method", "unix_socket"}) {
    args.emplace_back(arg);
  }
  args.insert(args.end(), {"--socket-path", server->socket_, "--pid-file",
                           folder + "/speechd.pid", "--log-dir", folder,
                           "--timeout", std::to_string(kIdleSeconds)});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int end[2], told[2];
  if (pipe2(end, O_CLOEXEC) != 0) return nullptr;
  if (pipe2(told, O_CLOEXEC) != 0) {
    close(end[0]);
    close(end[1]);
    return nullptr;
  }
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t watcher = fork();
  if (watcher == 0) {
    close(told[0]);
    Watch(end[0], end[1], told[1], null_fd, program.c_str(), argv.data());
  }
  close(end[0]);
  close(told[1]);
  if (null_fd >= 0) close(null_fd);
  server->pipe_ = end[1];
  if (watcher < 0) {
    close(told[0]);
    return nullptr;
  }
  server->watcher_ = watcher;
  pid_t group = -1;
  ssize_t got;
  do {
    got = read(told[0], &group, sizeof group);
  } while (got < 0 && errno == EINTR);
  close(told[0]);
  if (got != sizeof group || group <= 0) return nullptr;
  server->group_ = group;
  return server;
}

bool SpeechServer::WaitReady(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    struct stat status;
    if (stat(socket_.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
      return true;
    }
    // A server that failed to start has left its group.
    if (kill(-group_, 0) != 0 && errno == ESRCH) return false;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SpeechServer::~SpeechServer() {
  if (pipe_ >= 0) close(pipe_);
  if (watcher_ > 0) {
    // The watcher ends the group within about a second and a half; a
    // watcher that is somehow stuck is left to end with the program.
    for (int waited = 0; waited < 2000; waited += 10) {
      const pid_t ended = waitpid(watcher_, nullptr, WNOHANG);
      if (ended == watcher_ || (ended < 0 && errno != EINTR)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

}  // namespace wadorimina::shell
