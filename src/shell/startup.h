// Start-up: the splash screen, the data file, the settings, every screen
// loaded, the first-run check and the start screen.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app_context.h"
#include "shell/form_names.h"
#include "store/store.h"

class QObject;
class QString;

namespace wadorimina::shell {

class Screen;
class ScreenRuntime;

inline constexpr const char* kDataFileName = "PALODT.MDB";

// The screens of the program, in the order they are loaded, with the
// progress value shown after each. The caption is the one the screen is
// built with: the start screen is found by it before anything is built.
struct LoadStep {
  const char* form_name;
  const char* caption;
  int progress;
};
inline constexpr LoadStep kLoadSteps[] = {
    {kOptionForm, "ワドリミナ　（オプション）", 5},
    {kShiriForm, "ワドリミナ　（しりとり）", 6},
    {kShiriRuleForm, "ワドリミナ　（しりとりルール）", 7},
    {kShiriRuleFixForm, "ワドリミナ　（しりとり固定ルール）", 8},
    {kSameWordForm, "同じ読みの言葉", 9},
    {kHaikuForm, "ワドリミナ　（はいく）", 10},
    {kHaikuRuleForm, "ワドリミナ　（俳句のルール）", 11},
    {kMenuForm, "ワドリミナ　（メニュー）", 12},
    {kTorokuForm, "ワドリミナ　（言葉登録）", 13}};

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
// the screens the start shows: the menu and the screens whose caption names
// the start screen of the settings, moving the splash screen's progress bar
// 2..13. LoadTheRest loads the others.
std::optional<store::OpenError> InitProgram(AppContext& app,
                                            const std::string& folder);

// Once first has been painted, loads the screens of kLoadSteps that are
// not loaded yet, in that order, one for each pass of the event loop, so
// that the first screen is up before they are built and input is taken
// between them. Stops when shut-down begins. A screen shown earlier is
// loaded when it is shown.
void LoadTheRest(AppContext& app, Screen* first);

// Shows the screen, building it when needed. When that fails the user is
// told which screen and why, and the result is false.
bool ShowOrTell(AppContext& app, const char* form_name);

// 「name」の画面: what the user reads when building or showing a screen fails.
std::string ScreenFailedMessage(const QString& caption,
                                const std::exception& error);

// True on the first run of the data file: then writes the marker and asks
// the user to choose names.
bool FirstRunCheck(AppContext& app);

// A large data file's damage check ends while the program is in use: what
// it finds is told as soon as it ends, not at the first write, and the
// writes held until then are kept (or told lost). Looks a few
// times a second until the check of the file open now has ended; owner
// ends the watch early.
void WatchDamageCheck(AppContext& app, QObject* owner);

inline constexpr std::string_view kDamageFound =
    "データファイルを調べたら、こわれているところが見つかりました。\r"
    "これからは何も書き込みません。";
// Writes made while the check ran, which the file could not take after it.
inline constexpr std::string_view kHeldWritesLost =
    "データファイルを調べているあいだに書いたことを、残せませんでした。";

}  // namespace wadorimina::shell
