/*
 * Ties each haiku form's name to a factory that builds its screen, so the runtime can create the
 * screens by name.
 */
#include "haiku/haiku_screens.h"

namespace wadorimina::haiku {

void RegisterScreens(shell::ScreenRuntime& screens) {
  screens.Register(kHaikuForm,
                   [](shell::AppContext& a) { return new HaikuScreen(a); });
  screens.Register(kHaikuRuleForm,
                   [](shell::AppContext& a) { return new HaikuRuleScreen(a); });
  screens.Register(kHaikuNoteForm,
                   [](shell::AppContext& a) { return new NoteScreen(a); });
}

}  // namespace wadorimina::haiku
