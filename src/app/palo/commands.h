// palo: the word lists, haiku and shiritori of the desktop program from a
// terminal, through the same rule code and with the same messages.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "store/store.h"

namespace wadorimina::palo {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the work failed
inline constexpr int kExitUsage = 2;   // a wrong call

struct Terminal {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool in_is_terminal = false;   // prompts only for a person
  bool err_is_terminal = false;  // progress only for a person
};

// What a run takes from outside its command line; tests give their own.
struct Environment {
  app::Surroundings surroundings;  // for --data-folder
  store::OpenOptions open;
  // Tests put a fault on the connection here (a full disk is one
  // connection's limit).
  std::function<void(store::Store&)> opened;
};

// args without the program's name. Returns the exit status.
int RunPalo(const std::vector<std::string>& args, Terminal& terminal,
            const Environment& environment);

}  // namespace wadorimina::palo
