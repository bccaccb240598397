// The folder that holds a child's data file when the program is started
// from the desktop (--data-folder), and its first data file.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace wadorimina::shell {
class Services;
}

namespace wadorimina::app {

// The process's surroundings, so that tests can give their own.
struct Surroundings {
  std::string xdg_data_home;  // empty when unset
  std::string home;
  std::string xdg_data_dirs;  // empty when unset
  std::filesystem::path program_dir;

  static Surroundings OfThisProcess();
};

// $XDG_DATA_HOME/wadorimina, or ~/.local/share/wadorimina when
// XDG_DATA_HOME is unset or not an absolute path.
std::filesystem::path DefaultDataFolder(const Surroundings& s);

// The data file that came with the program: beside the program (in a build
// folder), in share/wadorimina beside its bin folder, or in wadorimina
// under a folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset).
std::optional<std::filesystem::path> FindDefaultDataFile(const Surroundings& s);

// Makes the folder and copies default_file into it as the data file when
// it holds none; a data file already there is never touched. Returns the
// message to show on a failure, after which nothing new is left in the
// folder but the folder itself.
std::optional<std::string> SeedDataFolder(
    const std::filesystem::path& folder,
    const std::optional<std::filesystem::path>& default_file);

// --data-folder before the screens: seeds the folder (the default one when
// folder is empty) and makes it the current folder. On a failure tells the
// user, in a message box and on err, and returns the exit status.
std::optional<int> EnterDataFolder(const std::string& folder,
                                   const Surroundings& s,
                                   shell::Services& services,
                                   std::ostream& err);

}  // namespace wadorimina::app
