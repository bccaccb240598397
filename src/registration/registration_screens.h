// The registration screens: frmToroku, its same-reading list frmSameWord,
// and the learned words frmOboeta.
#pragma once

#include "registration/learned_screen.h"
#include "registration/same_word_screen.h"
#include "registration/toroku_screen.h"
#include "shell/screen.h"

namespace wadorimina::registration {

// Registers frmToroku, frmSameWord and frmOboeta.
void RegisterScreens(shell::ScreenRuntime& screens,
                     MainScreenSize main_size = {});

}  // namespace wadorimina::registration
