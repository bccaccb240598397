#pragma once

#include "shell/screen.h"

namespace wadorimina::grownups {

// frmHelp and frmKiroku.
void RegisterScreens(shell::ScreenRuntime& screens);

}  // namespace wadorimina::grownups
