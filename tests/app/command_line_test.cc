// The command line, read before any window exists.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace wadorimina::app {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, ReadsEveryFormOfCall) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> data_folder;
    const char* problem;  // a part of it, for kWrong
  };
  const Case kCases[] = {
      {"nothing: the current folder", {}, Action::kRun, std::nullopt, ""},
      {"the default data folder", {"--data-folder"}, Action::kRun, "", ""},
      {"a data folder",
       {"--data-folder", "/tmp/x"},
       Action::kRun,
       "/tmp/x",
       ""},
      {"a data folder after =",
       {"--data-folder=/tmp/y"},
       Action::kRun,
       "/tmp/y",
       ""},
      {"an option is not taken for the folder",
       {"--data-folder", "--version"},
       Action::kVersion,
       "",
       ""},
      {"the last folder wins",
       {"--data-folder", "a", "--data-folder", "b"},
       Action::kRun,
       "b",
       ""},
      {"help", {"--help"}, Action::kHelp, std::nullopt, ""},
      {"short help", {"-h"}, Action::kHelp, std::nullopt, ""},
      {"version", {"--version"}, Action::kVersion, std::nullopt, ""},
      {"help wins over version",
       {"--version", "--help"},
       Action::kHelp,
       std::nullopt,
       ""},
      {"an unknown option",
       {"--colour"},
       Action::kWrong,
       std::nullopt,
       "知らないオプションです: --colour"},
      {"an unknown option after help",
       {"--help", "-x"},
       Action::kWrong,
       std::nullopt,
       "知らないオプションです: -x"},
      {"Qt's own options are not the program's",
       {"-platform", "offscreen"},
       Action::kWrong,
       std::nullopt,
       "-platform"},
      {"a stray word",
       {"PALODT.MDB"},
       Action::kWrong,
       std::nullopt,
       "余分な引数です: PALODT.MDB"},
      {"a second word after the folder",
       {"--data-folder", "a", "b"},
       Action::kWrong,
       std::nullopt,
       "余分な引数です: b"},
      {"an empty folder after =",
       {"--data-folder="},
       Action::kWrong,
       std::nullopt,
       "--data-folder="},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::kWrong) {
      EXPECT_NE(line.problem.find(c.problem), std::string::npos)
          << line.problem;
      EXPECT_NE(WrongCallText(line).find("wadorimina --help"),
                std::string::npos);
    } else {
      EXPECT_EQ(line.data_folder, c.data_folder);
    }
  }
}

}  // namespace
}  // namespace wadorimina::app
