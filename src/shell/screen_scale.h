// Drawing a screen at the run's scale (text_scale.h): its fonts, the sizes
// its controls were given, the gaps of its layouts and so its window grow
// together, from what the screen was built with, so that drawing again at
// another scale comes back exactly.
#pragma once

#include <vector>

class QWidget;

namespace wadorimina::shell {

// The scale screens are drawn at; 1 until SetScreenScale.
double ScreenScale();

// Draws the window and everything on it at ScreenScale(), shrunk as far as
// needed (never below its built size) to fit the smallest screen.
void ApplyScreenScale(QWidget* window);

// Sets the scale and draws these windows again at it; each keeps its
// centre and stays on its screen.
void SetScreenScale(double scale, const std::vector<QWidget*>& windows);

// Draws the window again after controls on it appeared or went: it fits
// the smallest screen, keeps its centre and stays on its screen.
void RefitWindow(QWidget* window);

}  // namespace wadorimina::shell
