// ひらがなで表示する: while on, every text the windows show (labels,
// buttons, frame titles, window titles, tool tips, the names a screen reader
// says, message boxes, a grid's column captions) is shown in its kana form
// (kana_texts.h), in this one place, so that no screen converts its own.
// Texts set later are converted as they are drawn or their window is shown;
// off, each comes back as it was set. Text boxes, lists and the rows of
// grids show values, never converted.
#pragma once

class QWidget;

namespace wadorimina::shell {

void SetKanaDisplay(bool on);
bool KanaDisplayOn();

// Converts the window and everything on it now (SetKanaDisplay does it for
// every window; a test calls it to see a state at once).
void ApplyKanaDisplay(QWidget* window);

// A label whose text its screen already gives as a child reads it (the talk
// area, whose words are shown as stored): left as it is set.
void KeepAsSet(QWidget* widget);

}  // namespace wadorimina::shell
