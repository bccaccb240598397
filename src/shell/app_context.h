// Everything a screen of the program reaches: the data file, the settings
// record, the flags, the generator, the platform services and the screens.
#pragma once

#include <functional>

#include "shell/app_state.h"
#include "shell/services.h"
#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::shell {

class ScreenRuntime;

struct AppContext {
  store::DataFileSlot data;
  store::Settings settings;
  AppFlags flags;
  Random random;
  Services* services = nullptr;
  ScreenRuntime* screens = nullptr;
  // Ends the process with the status (the last step of shutting down). The
  // program quits its event loop; tests record the call instead.
  std::function<void(int status)> EndProcess;

  store::Store& db() { return *data.DataFile; }
};

}  // namespace wadorimina::shell
