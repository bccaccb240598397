// Reading a word list into the word table, all or nothing.
#pragma once

#include <string>

#include "store/store.h"
#include "store/word_text.h"
#include "word_list/byte_source.h"
#include "word_list/format.h"
#include "word_list/progress.h"
#include "word_list/reader.h"

namespace wadorimina::word_list {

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
  kStopped,   // the user stopped it; nothing changed
  kTooLarge,  // more words than a read can hold; nothing changed
  kNoMemory,  // memory ran out; nothing changed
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

// How a read takes a file in: a window of parts at a time, each part read
// on a thread of its own, and how much its records may hold at most (with
// the sort's and the store's own, a read stays within 160 MiB). Tests make
// them small.
struct ReadLimits {
  std::size_t bytes_per_part = 1 << 20;
  std::size_t parts = 0;  // at once; 0 for one per processor, up to 8
  std::size_t most_pending_bytes = 64 << 20;
  // A read of this many words or more has the draw index built afresh
  // after it rather than fed each word (store::IndexUpkeep), so that the
  // index, or a build's queue, does not grow with the file while it runs.
  std::size_t words_to_rebuild_index = 50'000;
};

// Reads a word list into the word table; clear_first empties it first.
// All or nothing: on any failure, or when progress says stop, the word table
// is left as it was. The whole file is read and checked first, then stored
// in key order in one transaction. A file too large for the limits is
// refused (kTooLarge), and memory running out is kNoMemory.
ImportResult ImportWordList(store::Store& store, ByteSource& source,
                            bool clear_first, const ProgressFn& progress = {},
                            const ReadLimits& limits = {});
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

// The import's failure for a reader status other than kOk and kSkip.
ImportStatus ReaderFailure(WordListReader::Status status);
// Files written on this desktop are often UTF-8; a failure says so plainly.
bool LooksLikeUtf8(const std::string& bytes);

}  // namespace wadorimina::word_list
