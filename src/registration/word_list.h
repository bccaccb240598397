// Word-list text files: the whole vocabulary as Shift_JIS (code page 932)
// text, one quoted record per CR LF line, written and read back. No widgets:
// the registration screen turns the results into its messages.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "store/word_text.h"

namespace wadorimina::registration {

using store::Text;

inline constexpr const char* kDefaultFileName = "PALOWORD.TXT";

using store::Cp932ToUtf8;
using store::Utf8ToCp932;

// Longer lines are refused: no record is near this, and a file of one
// endless line must not take the memory.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// A name ending in XXX (any case) selects the format without season words.
bool IsNoSeasonWordName(std::string_view path);

// WriteListRecord's line, UTF-8, CR LF included. Null is written as "".
void AppendListRecord(std::string& out, bool with_season_word,
                      std::optional<std::string_view> reading,
                      std::optional<std::string_view> word,
                      std::optional<std::string_view> part_of_speech,
                      std::optional<std::string_view> season_word);
std::string FormatListRecord(bool with_season_word, const Text& reading,
                             const Text& word, const Text& part_of_speech,
                             const Text& season_word);

// --- reading ---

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

// Positions 1..4 of the named columns in the header record, 0 for none.
struct ColumnMap {
  int reading = 0;
  int word = 0;
  int part_of_speech = 0;
  int season_word = 0;
};

enum class LineFault {
  kNone,
  kUnclosedQuote,  // a quoted field without its closing quote
  kStrayQuote,     // a quote that neither opens nor ends a field
};

struct ListLine {
  bool not_comment = true;
  std::array<std::string, 4> fields;  // fields 1..4
  LineFault fault = LineFault::kNone;
};

struct ListRecord {
  Text reading, word, part_of_speech, season_word;
};

// Splits one line (without its line end) into up to four fields. A closing
// quote must end its field (a comma or the line's end follows); a quote
// anywhere else spoils the line.
ListLine SplitListLine(std::string_view line);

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

// How far a long read or save has come, for its progress window.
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

// --- import ---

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

// --- export ---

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
  kStopped,  // the user stopped it; no file was changed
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

}  // namespace wadorimina::registration
