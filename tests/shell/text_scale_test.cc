// The scale of the screens: one size larger only when asked, and shrunk
// back just enough for a window to fit the smallest screen.
#include "shell/text_scale.h"

#include <gtest/gtest.h>

namespace wadorimina::shell {
namespace {

TEST(TextScaleTest, LargerOnlyWhenAsked) {
  EXPECT_DOUBLE_EQ(TextScale(false), 1.0);
  EXPECT_GT(TextScale(true), 1.0);
}

TEST(TextScaleTest, FittingScaleKeepsTheWindowOnTheScreen) {
  const int room_w = kSmallestScreenWidth - kWindowFrameWidth;
  const int room_h = kSmallestScreenHeight - kWindowFrameHeight;
  const struct {
    const char* name;
    double scale;
    int width, height;
    double expected;
  } cases[] = {
      {"fits", 1.25, 850, 675, 1.25},
      {"exactly the room", 1.25, room_w, room_h, 1.25},
      {"too tall by a fifth", 1.25, 600, room_h * 6 / 5, 1.25 * 5 / 6},
      {"too wide by a half", 1.5, room_w * 3 / 2, 300, 1.0},
      {"too tall and too wide: the worse one counts", 1.25, room_w * 11 / 10,
       room_h * 5 / 4, 1.0},
      {"never below the designed sizes", 1.25, room_w * 2, room_h * 2, 1.0},
      {"the designed sizes stay", 1.0, 500, 400, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double s = FittingScale(c.scale, c.width, c.height);
    EXPECT_NEAR(s, c.expected, 1e-3);
    // At the scale given, the window shrunk in proportion fits.
    if (s > 1.0) {
      EXPECT_LE(c.width * s / c.scale, room_w + 1e-6);
      EXPECT_LE(c.height * s / c.scale, room_h + 1e-6);
    }
  }
}

}  // namespace
}  // namespace wadorimina::shell
