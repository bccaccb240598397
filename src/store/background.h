// Work off the caller's thread. Every thread of the store and of the
// word-list files starts here: one piece of work on a thread of its own,
// joined before its owner goes. When the system has no thread to give, the
// piece runs here and now, before the constructor returns, so that no
// caller needs a way round of its own.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace wadorimina::store {

// kBelowScreen: work that the screens go before while they are busy (the
// damage check, which the first write waits for: niceness 19); kLast: work
// that the screens and kBelowScreen both go before (the draw index, which
// the first draws do without: SCHED_IDLE).
enum class Turn { kBeside, kBelowScreen, kLast };
// Without a thread: the work runs here, or (work that waits for the caller,
// such as a loop fed by it) not at all, and pending() is false.
enum class NoThread { kRunHere, kSkip };

class Background {
 public:
  Background() = default;
  explicit Background(std::function<void()> work, Turn turn = Turn::kBeside,
                      NoThread no_thread = NoThread::kRunHere);
  ~Background() { Wait(); }
  Background(Background&&) noexcept = default;
  // Waits for the work it replaces.
  Background& operator=(Background&& other) noexcept;
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // Waits for the work; what it threw (a piece of work that fails says so
  // here instead of ending the program), or nullptr.
  std::exception_ptr Wait();
  // Without waiting: the work has ended (or there was none).
  bool done() const;
  // Something that Wait has not yet taken.
  bool pending() const { return state_ != nullptr; }

 private:
  struct State {
    std::atomic<bool> done{false};
    std::exception_ptr error;  // written before done
  };
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace wadorimina::store
