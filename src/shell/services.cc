/*
 * Hands out, by default, a progress object that drops updates and never cancels, so callers need
 * no null check.
 */
#include "shell/services.h"

namespace wadorimina::shell {
namespace {

class NoProgress : public ProgressWindow {
 public:
  void Update(const std::string&, std::int64_t, std::int64_t) override {}
  bool Cancelled() override { return false; }
};

}  // namespace

std::unique_ptr<ProgressWindow> Services::BeginProgress() {
  return std::make_unique<NoProgress>();
}

}  // namespace wadorimina::shell
