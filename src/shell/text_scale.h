// How large the screens are drawn: at the sizes they were designed for, or
// one size larger for a child who reads better so, yet never so large that
// a window would not fit the smallest screen the program is made for.
// No widgets here.
#pragma once

namespace wadorimina::shell {

inline constexpr double kLargerText = 1.25;
inline constexpr int kSmallestScreenWidth = 1366;
inline constexpr int kSmallestScreenHeight = 768;
// What a desktop adds around a window: its frame, its title bar and a
// panel along one edge.
inline constexpr int kWindowFrameWidth = 16;
inline constexpr int kWindowFrameHeight = 72;

// 1, or kLargerText with large text on.
double TextScale(bool large);

// scale itself when a window of width x height (at that scale) fits the
// smallest screen with its frame; otherwise the scale made smaller in the
// proportion that the window must shrink. Never below 1: the designed sizes
// always fit.
double FittingScale(double scale, int width, int height);

}  // namespace wadorimina::shell
