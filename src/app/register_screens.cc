#include "app/register_screens.h"

#include "haiku/haiku_screens.h"
#include "options/options_screen.h"
#include "registration/registration_screens.h"
#include "shell/startup.h"
#include "shiritori/shiri_screen.h"

namespace wadorimina::app {

void RegisterScreens(shell::ScreenRuntime& screens) {
  shell::RegisterScreens(screens);         // frmStart, frmMenu
  options::RegisterScreens(screens);       // frmOption
  shiritori::RegisterScreens(screens);     // frmShiri, frmShiriRule(Fix)
  registration::RegisterScreens(screens);  // frmToroku, frmSameWord
  haiku::RegisterScreens(screens);         // frmHaiku, frmHaikuRule
}

int Main(shell::AppContext& app, const std::string& folder) {
  return shell::Main(app, folder, options::ShowForFirstRun);
}

}  // namespace wadorimina::app
