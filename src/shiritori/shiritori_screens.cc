/*
 * Ties each shiritori form name to a factory, so a screen is built only when its factory is
 * called, with the context passed in then.
 */
#include "shiritori/shiritori_screens.h"

namespace wadorimina::shiritori {

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(kShiriForm,
                   [](shell::AppContext& a) { return new ShiriScreen(a); });
  screens.Register(kShiriRuleForm,
                   [](shell::AppContext& a) { return new ShiriRuleScreen(a); });
  screens.Register(kShiriRuleFixForm, [](shell::AppContext& a) {
    return new ShiriRuleFixScreen(a);
  });
}

}  // namespace wadorimina::shiritori
