// Start-up: the splash screen, the data file, the settings, every screen
// loaded, the first-run check and the start screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app_context.h"
#include "shell/form_names.h"
#include "store/store.h"

class QObject;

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
    {kOptionForm, 5},       {kShiriForm, 6},    {kShiriRuleForm, 7},
    {kShiriRuleFixForm, 8}, {kSameWordForm, 9}, {kHaikuForm, 10},
    {kHaikuRuleForm, 11},   {kMenuForm, 12},    {kTorokuForm, 13}};

// What the first run of a data file shows once the user has been asked to
// choose names (the program shows its options screen).
using FirstRunStep = std::function<void(AppContext&)>;

// Registers the shell's own screens: frmStart and frmMenu.
void RegisterScreens(ScreenRuntime& screens);

// The start-up procedure. app needs services and screens (with every
// screen registered); folder is where PALODT.MDB is looked for (the
// current directory in the program). Returns 0 when the program runs on,
// or the exit status when the data file could not be opened (the user has
// been told; nothing was created).
int Main(AppContext& app, const std::string& folder,
         const FirstRunStep& first_run);

// Resets the flags, opens folder/PALODT.MDB, loads the settings and loads
// every screen, moving the splash screen's progress bar 2..13.
std::optional<store::OpenError> InitProgram(AppContext& app,
                                            const std::string& folder);

// True on the first run of the data file: then writes the marker and asks
// the user to choose names.
bool FirstRunCheck(AppContext& app);

// A large data file's damage check ends while the program is in use: what
// it finds is told as soon as it ends, not at the first write. Looks a few
// times a second until the check of the file open now has ended; owner
// ends the watch early.
void WatchDamageCheck(AppContext& app, QObject* owner);

inline constexpr std::string_view kDamageFound =
    "データファイルを調べたら、こわれているところが見つかりました。\r"
    "これからは何も書き込みません。";

}  // namespace wadorimina::shell
