// Reading word-list files: byte sources, the reader of lines and records,
// the import into the word table and the check of a file before it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "registration/word_list_encoding.h"
#include "store/store.h"

namespace wadorimina::registration {

// The bytes of a file, piece by piece.
class ByteSource {
 public:
  enum class Status { kData, kEnd, kError };
  virtual ~ByteSource() = default;
  // Replaces piece with the next bytes (never empty with kData).
  virtual Status Read(std::string& piece) = 0;
};

// Inline bytes; with fail_after set, reading fails once that many bytes
// have been handed out (a file that breaks while it is read).
class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string bytes,
                            std::size_t fail_after = std::string::npos);
  Status Read(std::string& piece) override;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::size_t fail_after_;
};

class FileByteSource : public ByteSource {
 public:
  enum class Fault { kCannotOpen, kFolder, kNotRegular };
  // nullptr when the file cannot be opened for reading, or is not a regular
  // file (a folder, a device such as /dev/zero, a FIFO); fault says which.
  static std::unique_ptr<FileByteSource> Open(const std::string& path,
                                              Fault* fault = nullptr);
  ~FileByteSource() override;
  Status Read(std::string& piece) override;

 private:
  explicit FileByteSource(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

class WordListReader {
 public:
  enum class Status {
    kOk,
    kSkip,           // a data record without a reading or a word
    kNoReading,      // header record without 読み
    kNoWord,         // header record without 言葉
    kReadFailed,     // the source failed
    kBadCharacters,  // bytes that are not CP932
    kUnclosedQuote,
    kStrayQuote,
    kLineTooLong,  // more than kMaxLineBytes
  };

  explicit WordListReader(ByteSource& source) : source_(source) {}
  // A reader of a part of a file after its header: the columns as the
  // header set them, lines counted on from lines_before.
  WordListReader(ByteSource& source, const ColumnMap& columns,
                 int lines_before)
      : source_(source), columns_(columns), line_number_(lines_before) {}

  // Reads one line: CR LF, a lone CR and a lone LF all end one. At the end
  // of the source it gives an empty line.
  Status ReadListLine(ListLine& line);
  // Reads the next line that is not a comment line; the header record sets
  // the column map.
  Status ReadListRecord(bool is_header, ListRecord& record);
  bool AtEnd();

  const ColumnMap& columns() const { return columns_; }
  int line_number() const { return line_number_; }  // last line read, from 1
  // The bytes of the last line read, as they stand in the file.
  const std::string& line_bytes() const { return line_bytes_; }
  // Everything not yet read, to the source's end; false when the source
  // failed before it.
  bool TakeRest(std::string& rest);

 private:
  // Next byte, or -1 at the end; throws nothing, records a failure.
  int NextByte();
  int PeekByte();

  ByteSource& source_;
  std::string piece_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  ColumnMap columns_;
  int line_number_ = 0;
  std::string line_bytes_;
};

enum class ImportStatus {
  kDone,
  kNoReading,  // １レコード目に"読み"がありません; nothing changed
  kNoWord,  // １レコード目に"言葉"がありません; nothing changed
  kCannotOpen,
  kFolder,      // the name is a folder
  kNotRegular,  // a device, a FIFO or the like
  kReadFailed,
  kBadCharacters,
  kUnclosedQuote,
  kStrayQuote,
  kLineTooLong,
  kTooLong,     // a value wider than its column
  kUnwritable,  // a value the word table does not take (word_text.h)
  kDuplicate,   // a pair twice in a clear-read
  kStoreFailed,
  kStopped,  // the user stopped it; nothing changed
};

struct ImportResult {
  ImportStatus status = ImportStatus::kDone;
  int line = 0;        // file line where it stopped
  std::string column;  // 読み, 言葉, 品詞 or 季語 for kTooLong, kUnwritable
  int width = 0;       // that column's width
  store::TextFault fault = store::TextFault::kBlank;  // for kUnwritable
  std::string reading, word;  // the record of kDuplicate
  std::string notice;  // "品詞なし季語なしで" and its shorter forms
  int stored = 0;
  int skipped = 0;       // lines without a reading or a word, empty ones too
  bool in_utf8 = false;  // the line it stopped at looks like UTF-8
  // Why the store refused, for kStoreFailed; line is 0 when no one line was
  // to blame (emptying the table, or the commit).
  store::Failure failure;
};

// Reads a word list into the word table; clear_first empties it first.
// All or nothing: on any failure, or when progress says stop, the word table
// is left as it was. The whole file is read and checked first, then stored
// in key order in one transaction.
ImportResult ImportWordList(store::Store& store, ByteSource& source,
                            bool clear_first, const ProgressFn& progress = {});
// The same from the file at path, which must be a regular file.
ImportResult ImportWordListFile(store::Store& store, const std::string& path,
                                bool clear_first,
                                const ProgressFn& progress = {});

// The message the user reads after an import from path.
std::string ImportMessage(const ImportResult& result, const std::string& path);
// Why an import stopped, naming its line: the heart of ImportMessage.
std::string ImportFailureReason(const ImportResult& result,
                                const std::string& path);
// The result of a file that could not be opened for reading.
ImportResult OpenFaultResult(FileByteSource::Fault fault);
// The first value of a data record that the word table would refuse, too
// wide for its column or not writable; fills result's column, width and
// fault. kDone when the record can be stored.
ImportStatus CheckListValues(const ListRecord& record, ImportResult& result);

// --- checking a file without storing anything ---

// A record that a read would skip, or fail on.
struct ListProblem {
  int line = 0;          // 0: the file itself
  bool skipped = false;  // a read passes over it; otherwise a read fails
  std::string reason;    // with its line, as the import messages say it
};

struct ListCheck {
  int records = 0;  // data records after the header
  int words = 0;    // different pairs a read would store
  int skipped = 0;
  int failures = 0;
  std::vector<ListProblem> problems;  // in line order
};

// Reads as ImportWordList does, storing nothing, and goes on past every
// record that would stop a read, until a line whose end it cannot find. A
// pair twice fails only a clear-read.
ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path);
ListCheck CheckWordListFile(const std::string& path, bool clear_first);

}  // namespace wadorimina::registration
