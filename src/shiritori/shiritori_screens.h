// The shiritori screens: frmShiri, its rule screen frmShiriRule and the
// fixed rules frmShiriRuleFix.
#pragma once

#include "shell/screen.h"
#include "shiritori/rule_screens.h"
#include "shiritori/shiri_screen.h"

namespace wadorimina::shiritori {

// Registers frmShiri, frmShiriRule and frmShiriRuleFix.
void RegisterScreens(shell::ScreenRuntime& screens);

}  // namespace wadorimina::shiritori
