/*
 * Ties the help and record form names to factories that build the matching screen from the
 * application context they are handed.
 */
#include "grownups/grownups_screens.h"

#include "grownups/help_screen.h"
#include "grownups/record_screen.h"
#include "shell/form_names.h"

namespace wadorimina::grownups {

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(shell::kHelpForm,
                   [](shell::AppContext& app) { return new HelpScreen(app); });
  screens.Register(shell::kRecordForm, [](shell::AppContext& app) {
    return new RecordScreen(app);
  });
}

}  // namespace wadorimina::grownups
