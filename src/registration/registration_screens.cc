/*
 * Gives the screen runtime a factory for each registration form; the same-reading one holds its
 * own copy of main_size, since it can run after RegisterScreens has returned.
 */
#include "registration/registration_screens.h"

namespace wadorimina::registration {

void RegisterScreens(shell::ScreenRuntime& screens, MainScreenSize main_size) {
  screens.Register(kTorokuForm,
                   [](shell::AppContext& a) { return new TorokuScreen(a); });
  screens.Register(kSameWordForm, [main_size](shell::AppContext& a) {
    return new SameWordScreen(a, main_size);
  });
  screens.Register(kLearnedForm,
                   [](shell::AppContext& a) { return new LearnedScreen(a); });
}

}  // namespace wadorimina::registration
