// The command line, read before any window exists.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace wadorimina::app {
namespace {

using Action = CommandLine::Action;

// Puts each call through ParseCommandLine and compares the action, then the folder of a call that
// was understood or the problem text of one that was not. Some rows settle which argument counts:
// help beats a version before it, yet an unknown option after help still makes the call wrong.
TEST(CommandLineTest, ReadsEveryFormOfCall) {
  struct Case {
    const char* what;
    const char* args;  // split at spaces
    Action action;
    // nullopt when the option was not given, an empty string when it was given without a folder.
    std::optional<std::string> data_folder;
    const char* problem;  // a part of it, for kWrong
  };
  const Case kCases[] = {
      {"nothing: the current folder", "", Action::kRun, std::nullopt, ""},
      {"the default data folder", "--data-folder", Action::kRun, "", ""},
      {"a data folder", "--data-folder /x", Action::kRun, "/x", ""},
      {"a data folder after =", "--data-folder=/y", Action::kRun, "/y", ""},
      {"an option is not taken for the folder", "--data-folder --version",
       Action::kVersion, "", ""},
      {"the last folder wins", "--data-folder a --data-folder b", Action::kRun,
       "b", ""},
      {"help", "--help", Action::kHelp, std::nullopt, ""},
      {"short help", "-h", Action::kHelp, std::nullopt, ""},
      {"version", "--version", Action::kVersion, std::nullopt, ""},
      {"help wins over version", "--version --help", Action::kHelp,
       std::nullopt, ""},
      {"Qt's own options are left to Qt",
       "-platform offscreen --style=fusion -reverse -session 1a2b "
       "--data-folder",
       Action::kRun, "", ""},
      {"a Qt option's value is not the folder", "--data-folder -style fusion",
       Action::kRun, "", ""},
      {"a Qt option without its value", "-platform", Action::kWrong,
       std::nullopt, "知らないオプションです: -platform"},
      {"an unknown option", "--colour", Action::kWrong, std::nullopt,
       "知らないオプションです: --colour"},
      {"an unknown option after help", "--help -x", Action::kWrong,
       std::nullopt, "知らないオプションです: -x"},
      {"a stray word", "PALODT.MDB", Action::kWrong, std::nullopt,
       "余分な引数です: PALODT.MDB"},
      {"a second word after the folder", "--data-folder a b", Action::kWrong,
       std::nullopt, "余分な引数です: b"},
      {"an empty folder after =", "--data-folder=", Action::kWrong,
       std::nullopt, "--data-folder="}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args;
    std::istringstream words(c.args);
    // Splitting at white space means that no argument here can be empty or hold a space; the empty
    // call gives an empty list.
    for (std::string word; words >> word;) args.push_back(word);
    const CommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::kWrong) {
      // An empty part would be found in any text, so a kWrong row needs a problem of its own to
      // check anything.
      EXPECT_NE(line.problem.find(c.problem), std::string::npos)
          << line.problem;
      EXPECT_NE(WrongCallText(line).find("wadorimina --help"),
                std::string::npos);
    } else {
      // Only calls that were understood get here, so the nullopt in a kWrong row is a filler that
      // nothing compares.
      EXPECT_EQ(line.data_folder, c.data_folder);
    }
  }
}

}  // namespace
}  // namespace wadorimina::app
