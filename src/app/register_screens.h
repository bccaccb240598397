// Every screen of the program, registered with the runtime by form name.
#pragma once

#include "shell/app_context.h"
#include "shell/screen.h"

namespace wadorimina::app {

void RegisterScreens(shell::ScreenRuntime& screens, shell::AppContext& app);

}  // namespace wadorimina::app
