/*
 * Gathers each module's screens into one runtime and starts the shell with the options module's
 * first-run step.
 */
#include "app/register_screens.h"

#include "grownups/grownups_screens.h"
#include "haiku/haiku_screens.h"
#include "options/options_screens.h"
#include "registration/registration_screens.h"
#include "shell/startup.h"
#include "shiritori/shiritori_screens.h"

namespace wadorimina::app {

void RegisterScreens(shell::ScreenRuntime& screens) {
  shell::RegisterScreens(screens);      // frmStart, frmMenu
  options::RegisterScreens(screens);    // frmOption
  shiritori::RegisterScreens(screens);  // frmShiri, frmShiriRule(Fix)
  // frmToroku, frmOboeta, and frmSameWord beside the shiritori screen.
  registration::RegisterScreens(screens, [&screens]() -> std::optional<QSize> {
    // The lookup happens when the callback runs, not at registration, so it sees the shiritori
    // screen as it is then. With no such screen the cast gives null and the caller gets no size.
    // The lambda holds the runtime by reference, so it must not outlive it.
    if (auto* shiri = qobject_cast<shiritori::ShiriScreen*>(
            screens.Find(shell::kShiriForm))) {
      return shiri->size();
    }
    return std::nullopt;
  });
  haiku::RegisterScreens(screens);     // frmHaiku, frmHaikuRule, frmHaikuNote
  grownups::RegisterScreens(screens);  // frmHelp, frmKiroku
}

int Main(shell::AppContext& app, const std::string& folder) {
  return shell::Main(app, folder, options::ShowForFirstRun);
}

}  // namespace wadorimina::app
