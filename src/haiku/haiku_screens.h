// The haiku screens: frmHaiku, its method screen frmHaikuRule and the
// notebook frmHaikuNote.
#pragma once

#include "haiku/haiku_rule_screen.h"
#include "haiku/haiku_screen.h"
#include "haiku/note_screen.h"
#include "shell/screen.h"

namespace wadorimina::haiku {

// Registers frmHaiku, frmHaikuRule and frmHaikuNote.
void RegisterScreens(shell::ScreenRuntime& screens);

}  // namespace wadorimina::haiku
