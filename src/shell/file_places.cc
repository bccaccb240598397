#include "shell/file_places.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wadorimina::shell {

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::optional<std::string> UserDirFromConfig(std::string_view config,
                                             std::string_view key,
                                             const std::string& home) {
  const std::string wanted = "XDG_" + std::string(key) + "_DIR";
  std::optional<std::string> found;
  std::istringstream lines{std::string(config)};
  for (std::string line; std::getline(lines, line);) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos || Trim(t.substr(0, eq)) != wanted) continue;
    std::string value = Trim(t.substr(eq + 1));
    // Written quoted; "$HOME/…" or an absolute path, nothing else.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
      continue;
    }
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    found = value;
  }
  // A folder set to home means the user turned it off.
  if (found && (*found == home || found->empty())) return std::nullopt;
  return found;
}

std::string DatedName(std::string_view name, std::chrono::year_month_day day) {
  char date[16];
  std::snprintf(
      date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
      static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::string(name) + "-" + date;
  }
  return std::string(name.substr(0, dot)) + "-" + date +
         std::string(name.substr(dot));
}

FilePlaces::FilePlaces(std::string home, std::string config_home)
    : home_(std::move(home)), config_home_(std::move(config_home)) {}

FilePlaces& FilePlaces::ForThisRun() {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  static FilePlaces places(home ? home : "", config ? config : "");
  return places;
}

std::string FilePlaces::FolderFor(UserFolder kind) const {
  if (auto it = last_.find(kind); it != last_.end() && IsFolder(it->second)) {
    return it->second;
  }
  const std::string config_dir =
      !config_home_.empty() ? config_home_ : home_ + "/.config";
  std::ifstream file(config_dir + "/user-dirs.dirs");
  std::stringstream config;
  config << file.rdbuf();
  const char* key = kind == UserFolder::kPictures ? "PICTURES" : "DOCUMENTS";
  if (auto dir = UserDirFromConfig(config.str(), key, home_);
      dir && IsFolder(*dir)) {
    return *dir;
  }
  return IsFolder(home_) ? home_ : std::string();
}

std::string FilePlaces::SuggestedPath(UserFolder kind, std::string_view name,
                                      std::chrono::year_month_day day) const {
  const std::string folder = FolderFor(kind);
  const std::string dated = DatedName(name, day);
  return folder.empty() ? dated : folder + "/" + dated;
}

void FilePlaces::Remember(UserFolder kind, const std::string& chosen_path) {
  const std::string folder =
      std::filesystem::path(chosen_path).parent_path().string();
  if (!folder.empty()) last_[kind] = folder;
}

}  // namespace wadorimina::shell
