// The program's command line, read before any window exists.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wadorimina::app {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kWrong };
  Action action = Action::kRun;
  // --data-folder was given. An empty folder means the default one.
  std::optional<std::string> data_folder;
  // kWrong: what was wrong, one line.
  std::string problem;
};

// args without the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints.
std::string HelpText();
// What --version prints: the title and the version as the menu shows it.
std::string VersionText();
// What a wrong call prints on standard error.
std::string WrongCallText(const CommandLine& line);

}  // namespace wadorimina::app
