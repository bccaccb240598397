/*
 * Works out the path a save dialog starts with and carries the chosen folders over to later runs.
 * ForThisRun builds one FilePlaces from the environment, and its constructor loads the kept file
 * into last_. SuggestedPath then joins what FolderFor finds with what DatedName makes, and
 * Remember feeds the path the user picked back into last_ and the kept file. A read or write that
 * fails is not reported: the lookup moves on to its next choice, and a folder that could not be
 * written lasts for this run.
 */
#include "shell/file_places.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wadorimina::shell {

namespace {

// The carriage return is stripped too, so a config text with CR LF line ends reads the same as one
// with LF.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The error_code form makes a missing or unreadable path answer false instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Reading and writing both go through this table. Changing a key here makes ReadKept skip the
// folders that earlier runs stored under the old one.
constexpr std::pair<UserFolder, const char*> kKeptKeys[] = {
    {UserFolder::kPictures, "pictures"},
    {UserFolder::kDocuments, "documents"},
};

// The kept file's lines: a key, a tab and an absolute folder.
std::map<UserFolder, std::string> ReadKept(const std::string& file) {
  // A file that cannot be opened gives an empty map, as on a first run. When a key stands on two
  // lines, the later one wins.
  std::map<UserFolder, std::string> kept;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    // Skips a line without a tab, with nothing after the tab, or with a relative folder. The size
    // test comes first, so that line[tab + 1] is a character of the line.
    if (tab == std::string::npos || tab + 1 >= line.size() ||
        line[tab + 1] != '/') {
      continue;
    }
    for (const auto& [kind, key] : kKeptKeys) {
      if (line.compare(0, tab, key) == 0) kept[kind] = line.substr(tab + 1);
    }
  }
  return kept;
}

// Written whole beside the file and then moved over it, so that a run that
// ends halfway leaves the earlier folders, never half a line.
void WriteKept(const std::string& file,
               const std::map<UserFolder, std::string>& kept) {
  // The result is not looked at here: if the folder could not be made, opening the temporary file
  // fails and the check of out below catches it.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(),
                                      ec);
  const std::string temporary = file + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    // Goes by the table, not by the map, so a line of the old file with an unknown key is gone
    // after the next write.
    for (const auto& [kind, key] : kKeptKeys) {
      if (auto it = kept.find(kind); it != kept.end()) {
        out << key << '\t' << it->second << '\n';
      }
    }
    // Flushed before the test, because a full disk may show only when the buffer is written. The
    // block then closes the file before it is renamed.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace

// Reads the text line by line, and a later valid line for the same key replaces an earlier one.
// For key "PICTURES" and home "/home/a", the line XDG_PICTURES_DIR="$HOME/Pic/" gives
// "/home/a/Pic".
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
      // 5 is the length of "$HOME"; the slash after it stays and joins the two parts.
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // Trailing slashes are gone by now, so "$HOME/" equals home in the test after the loop. A lone
    // "/" is kept.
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
  // The date goes before the last dot. A name without a dot, or with its only dot in front, gets
  // the date at its end: ".cards" becomes ".cards-2026-12-20".
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::string(name) + "-" + date;
  }
  return std::string(name.substr(0, dot)) + "-" + date +
         std::string(name.substr(dot));
}

// KeptFile reads home_ and config_home_, so last_ must stay declared after both in the class:
// members are initialised in the order of their declaration.
FilePlaces::FilePlaces(std::string home, std::string config_home)
    : home_(std::move(home)),
      config_home_(std::move(config_home)),
      last_(ReadKept(KeptFile())) {}

std::string FilePlaces::ConfigDir() const {
  return !config_home_.empty() ? config_home_ : home_ + "/.config";
}

std::string FilePlaces::KeptFile() const {
  return ConfigDir() + "/wadorimina/folders";
}

// The instance is made at the first call and lives until the process ends, so a later change of
// the environment is not seen. An unset variable arrives as a null pointer and is turned into an
// empty string.
FilePlaces& FilePlaces::ForThisRun() {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  static FilePlaces places(home ? home : "", config ? config : "");
  return places;
}

// Each choice is tested on disk at every call. A remembered folder that is gone is passed over but
// stays in last_, so it is used again once it is back.
std::string FilePlaces::FolderFor(UserFolder kind) const {
  if (auto it = last_.find(kind); it != last_.end() && IsFolder(it->second)) {
    return it->second;
  }
  std::ifstream file(ConfigDir() + "/user-dirs.dirs");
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
  // Without a folder the bare name is given; joining it with "/" would point at the root of the
  // file system.
  return folder.empty() ? dated : folder + "/" + dated;
}

void FilePlaces::Remember(UserFolder kind, const std::string& chosen_path) {
  const std::string folder =
      std::filesystem::path(chosen_path).parent_path().string();
  if (folder.empty()) return;
  last_[kind] = folder;
  // A folder whose name breaks the line is kept for this run only.
  if (folder.front() != '/' || folder.find('\n') != std::string::npos) return;
  // Only the home folder and the config folder are known at all: without
  // them there is nowhere to keep it.
  if (home_.empty() && config_home_.empty()) return;
  // Read again rather than written from last_, so that a folder another run has kept meanwhile for
  // the other kind survives. A missing entry comes up as an empty string, which differs from
  // folder and leads to the write.
  std::map<UserFolder, std::string> kept = ReadKept(KeptFile());
  if (kept[kind] == folder) return;
  kept[kind] = folder;
  WriteKept(KeptFile(), kept);
}

}  // namespace wadorimina::shell
