/*
 * Hands the runtime a factory that builds the options screen from the context.
 */
#include "options/options_screens.h"

namespace wadorimina::options {

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(kOptionForm,
                   [](shell::AppContext& a) { return new OptionScreen(a); });
}

}  // namespace wadorimina::options
