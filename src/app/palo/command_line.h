// palo's command line, parsed without touching the data file, so that a
// wrong call is told apart from a failure of the work.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/startup.h"

namespace wadorimina::palo {

enum class Command { kNone, kImport, kExport, kCheck, kHaiku, kPlay, kStats };

// The word-list file of import, check and export that stands for standard
// input or output.
inline constexpr std::string_view kStandardStream = "-";

struct Call {
  Command command = Command::kNone;
  bool help = false;
  bool version = false;
  std::string data = shell::kDataFileName;  // in the current folder
  bool data_given = false;                  // --data
  // --data-folder: the data file of the program started from the menu; an
  // empty folder is the default one.
  std::optional<std::string> data_folder;
  std::string file;    // the word-list file
  bool clear = false;  // import --clear
  int count = 1;       // haiku --count
  std::optional<std::uint64_t> seed;
};

struct Parsed {
  Call call;
  std::string error;  // empty when the call is right
};

Parsed ParseCommandLine(const std::vector<std::string>& args);

// The text of --help: for the program when command is kNone.
std::string HelpText(Command command);
// What --version prints.
std::string VersionText();

}  // namespace wadorimina::palo
