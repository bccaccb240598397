// Where a saved file goes first: a card into the user's pictures folder, a
// word list into the documents folder (the XDG user folders, else the home
// folder), under a name with the date; once a folder was chosen, there
// again, in this run and the next ones. No widgets here.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wadorimina::shell {

enum class UserFolder { kPictures, kDocuments };

// The folder a user-dirs.dirs text names for key ("PICTURES"), "$HOME"
// replaced; nullopt when it names none, or only the home folder itself.
std::optional<std::string> UserDirFromConfig(std::string_view config,
                                             std::string_view key,
                                             const std::string& home);

// "俳句カード.png" on 2026-12-20 is "俳句カード-2026-12-20.png".
std::string DatedName(std::string_view name, std::chrono::year_month_day day);

class FilePlaces {
 public:
  // environment: $HOME and $XDG_CONFIG_HOME as given (empty when unset).
  // The folders chosen in earlier runs are read from the config folder's
  // wadorimina/folders.
  FilePlaces(std::string home, std::string config_home);
  // From the process environment.
  static FilePlaces& ForThisRun();

  // The folder a save dialog opens in for kind: the one chosen last, else
  // the user folder when it exists, else the home folder.
  std::string FolderFor(UserFolder kind) const;
  // That folder and the dated name.
  std::string SuggestedPath(UserFolder kind, std::string_view name,
                            std::chrono::year_month_day day) const;
  // The folder of a path a dialog gave, for the next dialog of kind, in
  // this run and, where the config folder can be written, the next ones.
  void Remember(UserFolder kind, const std::string& chosen_path);

 private:
  std::string ConfigDir() const;
  std::string KeptFile() const;

  std::string home_;
  std::string config_home_;
  std::map<UserFolder, std::string> last_;
};

}  // namespace wadorimina::shell
