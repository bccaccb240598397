// Every screen of the program, registered with the runtime by form name, and
// start-up with the program's own first-run step.
#pragma once

#include <string>

#include "shell/app_context.h"
#include "shell/screen.h"

namespace wadorimina::app {

void RegisterScreens(shell::ScreenRuntime& screens);

// shell::Main with the options screen as the first-run step.
int Main(shell::AppContext& app, const std::string& folder);

}  // namespace wadorimina::app
