/*
 * Picks the drawing scale and shrinks it until a window fits.
 */
#include "shell/text_scale.h"

#include <algorithm>

namespace wadorimina::shell {

double TextScale(bool large) { return large ? kLargerText : 1.0; }

double FittingScale(double scale, int width, int height) {
  const double room_w = kSmallestScreenWidth - kWindowFrameWidth;
  const double room_h = kSmallestScreenHeight - kWindowFrameHeight;
  double shrink = 1.0;
  if (width > room_w) shrink = std::min(shrink, room_w / width);
  if (height > room_h) shrink = std::min(shrink, room_h / height);
  // 1500 x 800 at 1.25: shrink is min(1350 / 1500, 696 / 800) = 0.87, giving 1.0875.
  return std::max(1.0, scale * shrink);
}

}  // namespace wadorimina::shell
