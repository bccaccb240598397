#include "store/background.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace wadorimina::store {
namespace {

void TakeTurn(Turn turn) {
  if (turn == Turn::kBeside) return;
  // Only this thread: on Linux a thread has a niceness and a policy of its
  // own. Failing leaves it at the screens' own, which is slower to show but
  // sound. SCHED_IDLE runs only on a processor that nothing else wants.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
  if (turn == Turn::kLast) {
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
  }
}

}  // namespace

Background::Background(std::function<void()> work, Turn turn,
                       NoThread no_thread)
    : state_(std::make_shared<State>()) {
  auto run = [state = state_, work = std::move(work)](bool own_thread,
                                                      Turn turn) {
    if (own_thread) TakeTurn(turn);
    try {
      work();
    } catch (...) {
      state->error = std::current_exception();
    }
    state->done.store(true, std::memory_order_release);
  };
  try {
    thread_ = std::thread(run, true, turn);
  } catch (const std::system_error&) {
    if (no_thread == NoThread::kSkip) {
      state_.reset();
      return;
    }
    run(false, turn);  // no thread to be had: here, then
  }
}

Background& Background::operator=(Background&& other) noexcept {
  if (this != &other) {
    Wait();
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

std::exception_ptr Background::Wait() {
  if (thread_.joinable()) thread_.join();
  if (!state_) return nullptr;
  std::exception_ptr error = std::move(state_->error);
  state_.reset();
  return error;
}

bool Background::done() const {
  return !state_ || state_->done.load(std::memory_order_acquire);
}

}  // namespace wadorimina::store
