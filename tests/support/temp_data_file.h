// A fresh data file in a temporary folder, removed with the fixture.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/store.h"

namespace wadorimina::testing {

class TempDataFile {
 public:
  // An empty data file with the schema and no rows.
  TempDataFile();
  ~TempDataFile();
  TempDataFile(const TempDataFile&) = delete;
  TempDataFile& operator=(const TempDataFile&) = delete;

  store::Store& store() { return *store_; }
  const std::string& path() const { return path_; }
  const std::filesystem::path& dir() const { return dir_; }
  // Closes the connection (e.g. to reopen the file through OpenDataFile).
  void Close() { store_.reset(); }
  std::unique_ptr<store::Store> Reopen(const store::OpenOptions& options = {});

  // Adds a word with counts from its reading.
  void AddWord(const std::string& word, const std::string& reading,
               const store::Text& part_of_speech = std::nullopt,
               const store::Text& season_word = std::nullopt);
  // Writes the row past the store's rules and through a connection of its
  // own, as an older version or another program may have written it.
  void AddRawWord(const std::string& word, const std::string& reading,
                  const store::Text& part_of_speech = std::nullopt);

 private:
  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<store::Store> store_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The built default data file (build/PALODT.MDB), or "" when unknown.
std::string DefaultDataFilePath();

// A copy of the default data file at path (replacing one there), marked as
// started before, with these settings rows added: a program started on it
// shows its menu.
void CopyStartedDataFile(
    const std::filesystem::path& path,
    const std::vector<std::pair<std::string, std::string>>& settings = {});

}  // namespace wadorimina::testing
