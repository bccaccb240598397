// Writing word-list files: the whole word table in key order, put in place
// only when complete.
#pragma once

#include <string>
#include <string_view>

#include "store/store.h"
#include "word_list/progress.h"

namespace wadorimina::word_list {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(std::string_view bytes) = 0;
};

class StringByteSink : public ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

enum class ExportStatus {
  kDone,
  kCannotCreate,
  kWriteFailed,
  kUnencodable,     // a character Shift_JIS has no code for
  kUnwritableMark,  // a double quote or line break inside a value
  kStoreFailed,
  kNoMemory,  // memory ran out; no file was changed
  kStopped,   // the user stopped it; no file was changed
};

struct ExportResult {
  ExportStatus status = ExportStatus::kDone;
  std::string reading, word;  // the row that could not be written
  int written = 0;            // word records
  bool existed = false;       // a file stood at the path before
  int error = 0;              // errno of a failed create or write, or 0
};

// Every word in PrimaryKey order, with the header record in the normal
// format. Stops at the first row that cannot be written faithfully.
ExportResult WriteWordList(store::Store& store, bool with_season_word,
                           ByteSink& sink, const ProgressFn& progress = {});

// Writes an unnamed file beside path and puts it in place only when
// complete, so that neither a failure nor a killed program leaves a cut file
// or a part behind; the format follows the name. A symbolic link keeps
// pointing at the file it names, and a file replaced keeps its mode.
ExportResult ExportWordList(store::Store& store, const std::string& path,
                            const ProgressFn& progress = {});

std::string ExportMessage(const ExportResult& result, const std::string& path);

}  // namespace wadorimina::word_list
