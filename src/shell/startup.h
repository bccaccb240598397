// Start-up: the splash screen, the data file, the settings, every screen
// loaded, the first-run check and the start screen.
#pragma once

#include <optional>
#include <string>

#include "shell/app_context.h"
#include "store/store.h"

namespace wadorimina::shell {

class ScreenRuntime;

inline constexpr const char* kDataFileName = "PALODT.MDB";

// The screens InitProgram loads, in its order, with the progress value
// shown after each.
struct LoadStep {
  const char* form_name;
  int progress;
};
inline constexpr LoadStep kLoadSteps[] = {
    {"frmOption", 5},       {"frmShiri", 6},    {"frmShiriRule", 7},
    {"frmShiriRuleFix", 8}, {"frmSameWord", 9}, {"frmHaiku", 10},
    {"frmHaikuRule", 11},   {"frmMenu", 12},    {"frmToroku", 13}};

// Registers the shell's own screens: frmStart and frmMenu.
void RegisterShellScreens(ScreenRuntime& screens);

// The start-up procedure. app needs services and screens (with every
// screen registered); folder is where PALODT.MDB is looked for (the
// current directory in the program). Returns 0 when the program runs on,
// or the exit status when the data file could not be opened (the user has
// been told; nothing was created).
int Main(AppContext& app, const std::string& folder);

// Resets the flags, opens folder/PALODT.MDB, loads the settings and loads
// every screen, moving the splash screen's progress bar 2..13.
std::optional<store::OpenError> InitProgram(AppContext& app,
                                            const std::string& folder);

// True on the first run of the data file: then writes the marker and asks
// the user to choose names.
bool FirstRunCheck(AppContext& app);

}  // namespace wadorimina::shell
