// Every screen of the program, one block each, registered by form name.
#include "app/register_screens.h"

#include "haiku/haiku_screens.h"
#include "options/options_screen.h"
#include "registration/registration_screens.h"
#include "shell/startup.h"
#include "shiritori/rule_screens.h"
#include "shiritori/shiri_screen.h"

namespace wadorimina::app {

using shell::AppContext;

void RegisterScreens(shell::ScreenRuntime& screens, AppContext& app) {
  // frmStart, frmMenu
  shell::RegisterShellScreens(screens);

  // frmOption
  screens.Register(options::kOptionForm, [](AppContext& app) {
    return new options::OptionScreen(app);
  });

  // frmShiri
  shiritori::RegisterShiriScreen(screens);

  // frmShiriRule
  screens.Register(shiritori::kShiriRuleForm, [](AppContext& app) {
    return new shiritori::ShiriRuleScreen(app);
  });

  // frmShiriRuleFix
  screens.Register(shiritori::kShiriRuleFixForm, [](AppContext& app) {
    return new shiritori::ShiriRuleFixScreen(app);
  });

  // frmSameWord
  screens.Register(registration::kSameWordForm, [](AppContext& app) {
    return new registration::SameWordScreen(app);
  });

  // frmHaiku
  screens.Register("frmHaiku",
                   [](AppContext& app) { return new haiku::HaikuScreen(app); });

  // frmHaikuRule
  screens.Register("frmHaikuRule", [](AppContext& app) {
    return new haiku::HaikuRuleScreen(app);
  });

  // frmToroku
  screens.Register(registration::kTorokuForm, [](AppContext& app) {
    return new registration::TorokuScreen(app);
  });

  (void)app;
}

}  // namespace wadorimina::app
