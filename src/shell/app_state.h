// State shared by the whole run that is not a window: the shut-down flag and
// the one random number generator. No widgets here. Whether a screen is
// prepared for its visit is the screen's own (ShiriScreen, HaikuScreen).
#pragma once

#include <cstdint>
#include <random>

namespace wadorimina::shell {

struct AppFlags {
  bool ShuttingDown = false;
};

// The program's only generator. Draws r uniform on [0, 1); a row of n is
// Int(r * n). Seeded once from the clock when the menu loads; tests seed it.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  void SeedFromClock();
  double Next();
  // Int(Next() * n), 0 <= result < n for n > 0.
  std::int64_t Index(std::int64_t n);

 private:
  std::mt19937_64 engine_;
};

}  // namespace wadorimina::shell
