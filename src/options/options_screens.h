// The options screen frmOption, registered with the runtime.
#pragma once

#include "options/options_screen.h"
#include "shell/screen.h"

namespace wadorimina::options {

// Registers frmOption.
void RegisterScreens(shell::ScreenRuntime& screens);

}  // namespace wadorimina::options
