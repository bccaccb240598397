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

struct DataFiles {
  DataFiles();
  ~DataFiles();
  std::filesystem::path dir;
  std::string default_copy;
  std::string million;
};

DataFiles& Files();

}  // namespace wadorimina::bench
