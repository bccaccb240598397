#include "shell/app_state.h"

#include <chrono>

namespace wadorimina::shell {

void Random::SeedFromClock() {
  engine_.seed(static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

double Random::Next() {
  // 53 random bits give every double of [0, 1) on the grid 2^-53.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::int64_t Random::Index(std::int64_t n) {
  if (n <= 0) return 0;
  const auto k = static_cast<std::int64_t>(Next() * static_cast<double>(n));
  return k < n ? k : n - 1;
}

}  // namespace wadorimina::shell
