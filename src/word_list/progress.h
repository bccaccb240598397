// How far a long read or save has come, for its progress window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace wadorimina::word_list {

struct ProgressStep {
  enum class Stage {
    kReading,  // lines of the file read; total not known yet (0)
    kStoring,  // words of the file stored, of total
    kWriting,  // words written to the file, of total
  };
  Stage stage = Stage::kReading;
  std::int64_t done = 0;
  std::int64_t total = 0;
};
// Called every few thousand lines; returning false stops the operation.
using ProgressFn = std::function<bool(const ProgressStep&)>;

// The text above the progress bar.
std::string ProgressText(const ProgressStep& step);

// What a read or save says when memory ran out, after what it could not do.
inline constexpr std::string_view kNoMemoryReason =
    "メモリが足りません。ほかのプログラムを閉じてから、やり直してください。";

// Lines or words between two calls of a progress function, less one.
inline constexpr std::int64_t kProgressEvery = 4096 - 1;

}  // namespace wadorimina::word_list
