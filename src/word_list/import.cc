#include "word_list/import.h"

#include <malloc.h>

#include <memory>
#include <new>
#include <utility>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/word_bulk.h"
#include "word_list/parts.h"
#include "word_list/pending_words.h"

namespace wadorimina::word_list {

namespace {

int Chars(std::string_view text) {
  return static_cast<int>(reading::CharCount(text));
}

// Stores the pending words, sorted, in one transaction; a failure or a
// stop becomes result's.
void StoreAll(store::Store& store, const PendingWords& pending,
              const ColumnMap& columns, bool clear_first,
              const ProgressFn& progress, const ReadLimits& limits,
              ImportResult& result) {
  auto failed = [&](int line) {
    result.status = ImportStatus::kStoreFailed;
    result.line = line;
    result.failure = store.last_failure();
    result.stored = 0;
  };
  const std::int64_t total = static_cast<std::int64_t>(pending.size());
  store::WordBulkWrite write(store, clear_first,
                             pending.size() >= limits.words_to_rebuild_index
                                 ? store::IndexUpkeep::kRebuild
                                 : store::IndexUpkeep::kFeed);
  if (write.failed()) return failed(0);
  std::int64_t done = 0;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (!pending.LastOfItsKey(i)) continue;
    const PendingWords::Entry& w = pending.at(i);
    if (progress && (++done & kProgressEvery) == 0 &&
        !progress({ProgressStep::Stage::kStoring, done, total})) {
      result = ImportResult{};
      result.status = ImportStatus::kStopped;
      return;
    }
    store::WordBulkWrite::Row row;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      kListColumns[c].to_row(row, pending.Value(w, c), columns.Has(c));
    }
    row.chars = Chars(row.reading);
    row.sounds = reading::CountSounds(row.reading);
    row.tag = static_cast<int>(w.line);
    row.terminated = true;
    const store::WriteResult written = write.Put(row);
    if (written != store::WriteResult::kAdded &&
        written != store::WriteResult::kChanged) {
      return failed(write.failed_tag());
    }
  }
  // No line when the commit itself failed.
  if (!write.Commit()) failed(write.failed_tag());
}

}  // namespace

ImportStatus ReaderFailure(WordListReader::Status status) {
  using S = WordListReader::Status;
  switch (status) {
    case S::kNoReading:
      return ImportStatus::kNoReading;
    case S::kNoWord:
      return ImportStatus::kNoWord;
    case S::kBadCharacters:
      return ImportStatus::kBadCharacters;
    case S::kUnclosedQuote:
      return ImportStatus::kUnclosedQuote;
    case S::kStrayQuote:
      return ImportStatus::kStrayQuote;
    case S::kLineTooLong:
      return ImportStatus::kLineTooLong;
    case S::kOk:
    case S::kSkip:
    case S::kReadFailed:
      break;
  }
  return ImportStatus::kReadFailed;
}

bool LooksLikeUtf8(const std::string& bytes) {
  bool wide = false;
  for (char c : bytes) wide = wide || (static_cast<unsigned char>(c) & 0x80);
  // Strict decoding gives the same bytes back only for well-formed UTF-8.
  return wide && reading::ToU8(reading::ToU32(bytes)) == bytes;
}

ImportStatus CheckListValues(const ListRecord& record, ImportResult& result) {
  // A value is stored whole or not at all: a cut one would be another
  // word, and could even land on a pair already stored.
  for (const ListColumn& column : kListColumns) {
    const Text& value = record.*column.value;
    // No character is shorter than a byte, so most values need no count.
    if (value && std::cmp_greater(value->size(), column.width) &&
        Chars(*value) > column.width) {
      result.column = column.name;
      result.width = column.width;
      return ImportStatus::kTooLong;
    }
  }
  if (record.reading && record.word) {
    if (auto problem =
            store::CheckWordText(*record.word, *record.reading,
                                 record.part_of_speech, record.season_word)) {
      result.column = problem->column;
      result.fault = problem->fault;
      return ImportStatus::kUnwritable;
    }
  }
  return ImportStatus::kDone;
}

namespace {

ImportResult ImportAll(store::Store& store, ByteSource& source,
                       bool clear_first, const ProgressFn& progress,
                       const ReadLimits& limits) {
  const store::DrawIndexBuildPause pause(store);
  ImportResult result;
  WordListReader reader(source);
  ListRecord header;
  auto stop = [&](ImportStatus status) {
    result.status = status;
    result.line = reader.line_number();
    return result;
  };

  if (const WordListReader::Status status = reader.ReadListRecord(true, header);
      status != WordListReader::Status::kOk) {
    result.in_utf8 = LooksLikeUtf8(reader.line_bytes());
    return stop(ReaderFailure(status));
  }
  const ColumnMap columns = reader.columns();
  result.notice = MissingColumnsNotice(columns);

  PendingWords pending;
  const BodyRead read = ReadBody(reader, progress, limits, pending, result);
  if (read == BodyRead::kStopped) return stop(ImportStatus::kStopped);
  if (read == BodyRead::kTooLarge) {
    result.stored = 0;
    return result;
  }
  const bool failed = read == BodyRead::kFailed;

  // Sorting a million words takes a moment; the window says what comes.
  if (progress && !failed &&
      !progress({ProgressStep::Stage::kStoring, 0,
                 static_cast<std::int64_t>(pending.size())})) {
    return stop(ImportStatus::kStopped);
  }
  // What the parts' threads and the sort freed goes back to the system
  // before the store takes its own.
  ::malloc_trim(0);
  pending.SortByKey();
  ::malloc_trim(0);
  // In a clear-read a pair may come once: its second time is a fault, unless
  // another one stands before it in the file. In an add-read the last time
  // wins, as each one changes the row of the one before.
  if (const auto twice = pending.FirstRepeat();
      clear_first && twice &&
      (!failed || static_cast<int>(twice->line) < result.line)) {
    result = ImportResult{};
    result.status = ImportStatus::kDuplicate;
    result.line = static_cast<int>(twice->line);
    result.reading = std::string(pending.Reading(*twice));
    result.word = std::string(pending.Word(*twice));
    return result;
  }
  if (failed) {
    result.stored = 0;
    return result;
  }
  StoreAll(store, pending, columns, clear_first, progress, limits, result);
  return result;
}

}  // namespace

ImportResult ImportWordList(store::Store& store, ByteSource& source,
                            bool clear_first, const ProgressFn& progress,
                            const ReadLimits& limits) {
  try {
    return ImportAll(store, source, clear_first, progress, limits);
  } catch (const std::bad_alloc&) {
    // Whatever was begun is undone on the way out: the word table stays as
    // it was.
    ImportResult result;
    result.status = ImportStatus::kNoMemory;
    return result;
  }
}

ImportResult ImportWordListFile(store::Store& store, const std::string& path,
                                bool clear_first, const ProgressFn& progress) {
  FileByteSource::Fault fault = FileByteSource::Fault::kCannotOpen;
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path, &fault);
  if (source) return ImportWordList(store, *source, clear_first, progress);
  return OpenFaultResult(fault);
}

ImportResult OpenFaultResult(FileByteSource::Fault fault) {
  ImportResult result;
  switch (fault) {
    case FileByteSource::Fault::kCannotOpen:
      result.status = ImportStatus::kCannotOpen;
      break;
    case FileByteSource::Fault::kFolder:
      result.status = ImportStatus::kFolder;
      break;
    case FileByteSource::Fault::kNotRegular:
      result.status = ImportStatus::kNotRegular;
      break;
  }
  return result;
}

}  // namespace wadorimina::word_list
