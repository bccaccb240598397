// palo's command line, parsed without touching the data file, so that a
// wrong call is told apart from a failure of the work.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wadorimina::palo {

enum class Command { kNone, kImport, kExport, kCheck, kHaiku, kPlay, kStats };

struct Call {
  Command command = Command::kNone;
  bool help = false;
  std::string data = "PALODT.MDB";  // the data file, in the current folder
  std::string file;                 // the word-list file
  bool clear = false;               // import --clear
  int count = 1;                    // haiku --count
  std::optional<std::uint64_t> seed;
};

struct Parsed {
  Call call;
  std::string error;  // empty when the call is right
};

Parsed ParseCommandLine(const std::vector<std::string>& args);

// The text of --help: for the program when command is kNone.
std::string HelpText(Command command);

}  // namespace wadorimina::palo
