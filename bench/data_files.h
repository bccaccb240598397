// The benchmarks' data files, made once a run in a temporary folder: a copy
// of the default data file and a generated one of 1,000,000 words with the
// shipped lists.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "store/store.h"

namespace wadorimina::bench {

// Throws with the open message when the file does not open.
std::unique_ptr<store::Store> OpenOrDie(const std::string& path);

// A fresh folder under the system's temporary one, named from prefix.
std::filesystem::path MakeTempDir(const std::string& prefix);

// A fresh temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "wadorimina-bench")
      : path_(MakeTempDir(prefix)) {}
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct DataFiles {
  DataFiles();
  ~DataFiles();
  std::filesystem::path dir;
  std::string default_copy;
  std::string million;
};

DataFiles& Files();

}  // namespace wadorimina::bench
