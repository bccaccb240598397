// Word-list bytes for the tests: Shift_JIS from UTF-8, and files of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "reading/cp932.h"

namespace wadorimina::word_list {

inline std::string Sjis(const std::string& utf8) {
  std::optional<std::string> bytes = reading::Utf8ToCp932(utf8);
  // Text that CP932 cannot carry fails the test without stopping it; the caller goes on with an
  // empty string.
  EXPECT_TRUE(bytes) << utf8;
  return bytes.value_or("");
}

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& path,
                      const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so a read that follows finds the
  // bytes.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace wadorimina::word_list
