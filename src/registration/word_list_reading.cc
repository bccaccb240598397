#include "registration/word_list_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/word_bulk.h"
#include "store/word_records.h"

namespace wadorimina::registration {

namespace {

Text FieldAt(const ListLine& line, int position) {
  if (position < 1 || position > 4) return std::nullopt;
  return store::BlankToNull(line.fields[position - 1]);
}

int Chars(std::string_view text) {
  return static_cast<int>(reading::CharCount(text));
}

// Files written on this desktop are often UTF-8; a failure says so plainly.
bool LooksLikeUtf8(const std::string& bytes) {
  bool wide = false;
  for (char c : bytes) wide = wide || (static_cast<unsigned char>(c) & 0x80);
  // Strict decoding gives the same bytes back only for well-formed UTF-8.
  return wide && reading::ToU8(reading::ToU32(bytes)) == bytes;
}

// Every fault of a file is found before anything is stored: SQLite runs many
// times faster on rows in key order, and a read that fails or is stopped
// has nothing to undo but a transaction. The texts of all records share one
// buffer, so a million lines take tens of megabytes, not hundreds.
class PendingWords {
 public:
  struct Entry {
    int line;
    // In text_: reading, word, part of speech, season word, each that the
    // record has followed by a NUL (no stored text holds one). The reading,
    // its NUL and the word are then the key as one string that orders as
    // the pair does.
    std::size_t at;
    std::array<std::uint16_t, 4> size;
    std::array<bool, 4> has;
  };

  // The record has a reading and a word.
  void Add(int line, const ListRecord& record) {
    Entry e{line, text_.size(), {}, {}};
    const Text* values[] = {&record.reading, &record.word,
                            &record.part_of_speech, &record.season_word};
    for (int i = 0; i < 4; ++i) {
      e.has[i] = values[i]->has_value();
      if (!e.has[i]) continue;
      e.size[i] = static_cast<std::uint16_t>((*values[i])->size());
      text_.append(**values[i]);
      text_.push_back('\0');
    }
    entries_.push_back(e);
  }

  std::size_t size() const { return entries_.size(); }
  std::size_t text_bytes() const { return text_.size(); }
  void Reserve(std::size_t text_bytes, std::size_t entries) {
    text_.reserve(text_bytes);
    entries_.reserve(entries);
  }
  // The entries of the part of a file after this one, its lines counted
  // on from line_offset.
  void Append(PendingWords&& other, int line_offset) {
    const std::size_t base = text_.size();
    text_ += other.text_;
    for (Entry e : other.entries_) {
      e.at += base;
      e.line += line_offset;
      entries_.push_back(e);
    }
    other = PendingWords();
  }

  std::string_view Reading(const Entry& e) const { return Field(e, 0); }
  std::string_view Word(const Entry& e) const { return Field(e, 1); }
  std::optional<std::string_view> PartOfSpeech(const Entry& e) const {
    return Optional(e, 2);
  }
  std::optional<std::string_view> SeasonWord(const Entry& e) const {
    return Optional(e, 3);
  }

  // By reading, then writing, as PrimaryKey orders them (bytes, like
  // SQLite's BINARY collation); equal pairs in file order. The entries and
  // their texts are then laid out in that order, so that storing them reads
  // memory front to back and not all over it.
  void SortByKey() {
    // The first 24 bytes of the key decide nearly every comparison without
    // a look into the texts, which at a million words would miss the cache
    // every time.
    struct Keyed {
      std::array<std::uint64_t, 3> prefix;
      std::size_t entry;
    };
    std::vector<Keyed> keyed(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const std::string_view key = Key(entries_[i]);
      Keyed& k = keyed[i];
      k.entry = i;
      for (std::size_t part = 0; part < k.prefix.size(); ++part) {
        std::uint64_t bytes = 0;
        for (std::size_t b = part * 8; b < part * 8 + 8; ++b) {
          bytes = (bytes << 8) |
                  (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        }
        k.prefix[part] = bytes;
      }
    }
    auto less = [this](const Keyed& a, const Keyed& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      const int c = Key(entries_[a.entry]).compare(Key(entries_[b.entry]));
      return c != 0 ? c < 0 : a.entry < b.entry;
    };
    // A file saved by this program is in key order already.
    if (std::is_sorted(keyed.begin(), keyed.end(), less)) return;
    std::sort(keyed.begin(), keyed.end(), less);

    std::string text;
    text.reserve(text_.size());
    std::vector<Entry> entries;
    entries.reserve(entries_.size());
    // Each entry is somewhere else; asking for it a few entries ahead lets
    // the fetches overlap.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
      if (i + 2 * kAhead < keyed.size()) {
        __builtin_prefetch(&entries_[keyed[i + 2 * kAhead].entry]);
      }
      if (i + kAhead < keyed.size()) {
        __builtin_prefetch(text_.data() + entries_[keyed[i + kAhead].entry].at);
      }
      Entry e = entries_[keyed[i].entry];
      const std::size_t from = e.at;
      e.at = text.size();
      text.append(text_, from, Bytes(e));
      entries.push_back(e);
    }
    text_ = std::move(text);
    entries_ = std::move(entries);
  }

  // After SortByKey: the earliest line that repeats the pair of a line
  // before it.
  std::optional<Entry> FirstRepeat() const {
    std::optional<Entry> first;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      const Entry& b = entries_[i];
      if (SameKey(entries_[i - 1], b) && (!first || b.line < first->line)) {
        first = b;
      }
    }
    return first;
  }

  // After SortByKey, in key order, one entry per pair: the last in the file.
  std::vector<const Entry*> LastOfEachKey() const {
    std::vector<const Entry*> last;
    last.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (i + 1 < entries_.size() && SameKey(e, entries_[i + 1])) continue;
      last.push_back(&e);
    }
    return last;
  }

 private:
  std::string_view Field(const Entry& e, int i) const {
    std::size_t at = e.at;
    for (int k = 0; k < i; ++k) at += e.has[k] ? e.size[k] + 1u : 0u;
    return std::string_view(text_).substr(at, e.size[i]);
  }
  std::optional<std::string_view> Optional(const Entry& e, int i) const {
    if (!e.has[i]) return std::nullopt;
    return Field(e, i);
  }
  std::string_view Key(const Entry& e) const {
    return std::string_view(text_).substr(e.at, e.size[0] + 1u + e.size[1]);
  }
  // The bytes of all of the entry's texts and their NULs.
  static std::size_t Bytes(const Entry& e) {
    std::size_t n = 0;
    for (int k = 0; k < 4; ++k) n += e.has[k] ? e.size[k] + 1u : 0u;
    return n;
  }
  bool SameKey(const Entry& a, const Entry& b) const {
    return Key(a) == Key(b);
  }

  std::string text_;
  std::vector<Entry> entries_;
};

}  // namespace

StringByteSource::StringByteSource(std::string bytes, std::size_t fail_after)
    : bytes_(std::move(bytes)), fail_after_(fail_after) {}

ByteSource::Status StringByteSource::Read(std::string& piece) {
  if (pos_ >= fail_after_) return Status::kError;
  if (pos_ >= bytes_.size()) return Status::kEnd;
  // Small pieces, so that tests cross piece boundaries.
  std::size_t n = std::min<std::size_t>(7, bytes_.size() - pos_);
  if (fail_after_ != std::string::npos) n = std::min(n, fail_after_ - pos_);
  piece.assign(bytes_, pos_, n);
  pos_ += n;
  return Status::kData;
}

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path,
                                                     Fault* fault) {
  auto refuse = [&](Fault why) {
    if (fault) *fault = why;
    return nullptr;
  };
  // Not blocking, or opening a FIFO would wait for a writer for ever; the
  // type is then asked of what was opened, not of the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return refuse(errno == EISDIR ? Fault::kFolder : Fault::kCannotOpen);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return refuse(folder ? Fault::kFolder : Fault::kNotRegular);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return refuse(Fault::kCannotOpen);
  }
  return std::unique_ptr<FileByteSource>(new FileByteSource(file));
}

FileByteSource::~FileByteSource() { std::fclose(file_); }

ByteSource::Status FileByteSource::Read(std::string& piece) {
  piece.resize(64 * 1024);
  const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_);
  piece.resize(n);
  if (n > 0) return Status::kData;
  return std::ferror(file_) ? Status::kError : Status::kEnd;
}

int WordListReader::PeekByte() {
  while (pos_ >= piece_.size()) {
    if (ended_ || failed_) return -1;
    switch (source_.Read(piece_)) {
      case ByteSource::Status::kData:
        pos_ = 0;
        break;
      case ByteSource::Status::kEnd:
        ended_ = true;
        piece_.clear();
        pos_ = 0;
        return -1;
      case ByteSource::Status::kError:
        failed_ = true;
        piece_.clear();
        pos_ = 0;
        return -1;
    }
  }
  return static_cast<unsigned char>(piece_[pos_]);
}

int WordListReader::NextByte() {
  const int c = PeekByte();
  if (c >= 0) ++pos_;
  return c;
}

bool WordListReader::AtEnd() { return PeekByte() < 0 && !failed_; }

bool WordListReader::TakeRest(std::string& rest) {
  rest.assign(piece_, std::min(pos_, piece_.size()));
  piece_.clear();
  pos_ = 0;
  while (!ended_ && !failed_) {
    switch (source_.Read(piece_)) {
      case ByteSource::Status::kData:
        rest += piece_;
        break;
      case ByteSource::Status::kEnd:
        ended_ = true;
        break;
      case ByteSource::Status::kError:
        failed_ = true;
        break;
    }
  }
  piece_.clear();
  return !failed_;
}

WordListReader::Status WordListReader::ReadListLine(ListLine& line) {
  line = ListLine();
  std::string& bytes = line_bytes_;
  bytes.clear();
  // CR and LF never occur inside a CP932 character, so lines split on bytes,
  // taken a run at a time from the piece at hand.
  while (PeekByte() >= 0) {
    const char* begin = piece_.data() + pos_;
    const char* end = piece_.data() + piece_.size();
    const char* stop =
        std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const auto run = static_cast<std::size_t>(stop - begin);
    if (bytes.size() + run > kMaxLineBytes) {
      ++line_number_;
      bytes.clear();
      return Status::kLineTooLong;
    }
    bytes.append(begin, run);
    pos_ += run;
    if (stop == end) continue;
    ++pos_;
    if (*stop == '\r' && PeekByte() == '\n') NextByte();
    break;
  }
  ++line_number_;
  if (failed_) return Status::kReadFailed;
  const std::optional<std::string> text = Cp932ToUtf8(bytes);
  if (!text) return Status::kBadCharacters;
  line = SplitListLine(*text);
  switch (line.fault) {
    case LineFault::kNone:
      return Status::kOk;
    case LineFault::kUnclosedQuote:
      return Status::kUnclosedQuote;
    case LineFault::kStrayQuote:
      return Status::kStrayQuote;
  }
  return Status::kOk;
}

WordListReader::Status WordListReader::ReadListRecord(bool is_header,
                                                      ListRecord& record) {
  record = ListRecord();
  ListLine line;
  do {
    const Status status = ReadListLine(line);
    if (status != Status::kOk) return status;
  } while (!line.not_comment);

  if (is_header) {
    columns_ = ColumnMap();
    for (int i = 0; i < 4; ++i) {
      const std::string& name = line.fields[i];
      if (name == kReadingName) columns_.reading = i + 1;
      if (name == kWordName) columns_.word = i + 1;
      if (name == kPartOfSpeechName) columns_.part_of_speech = i + 1;
      if (name == kSeasonWordName) columns_.season_word = i + 1;
    }
    if (columns_.reading == 0) return Status::kNoReading;
    if (columns_.word == 0) return Status::kNoWord;
  }
  record.reading = FieldAt(line, columns_.reading);
  record.word = FieldAt(line, columns_.word);
  record.part_of_speech = FieldAt(line, columns_.part_of_speech);
  record.season_word = FieldAt(line, columns_.season_word);
  if (is_header) return Status::kOk;
  if (!record.reading || !record.word) return Status::kSkip;
  return Status::kOk;
}

namespace {

// The import's failure for a reader status other than kOk and kSkip.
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

// Bytes already in memory, as one piece; with fails, the source then fails
// where the file it was read from did.
class ViewByteSource : public ByteSource {
 public:
  ViewByteSource(std::string_view bytes, bool fails)
      : bytes_(bytes), fails_(fails) {}
  Status Read(std::string& piece) override {
    if (bytes_.empty()) return fails_ ? Status::kError : Status::kEnd;
    piece.assign(bytes_);
    bytes_ = {};
    return Status::kData;
  }

 private:
  std::string_view bytes_;
  bool fails_;
};

// The records of a file after its header are read in parts, each on a
// thread of its own, when there is enough of them.
constexpr std::size_t kBytesPerPart = 1 << 20;
constexpr std::size_t kMostParts = 8;

// Cuts bytes into about n parts that each end with a line end, so that
// each can be read on its own: after an LF, which always ends a line (alone
// or after a CR), and never after a comment line, whose record would then
// end at the part's end instead of at the next line.
std::vector<std::string_view> CutIntoParts(std::string_view bytes,
                                           std::size_t n) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  for (std::size_t k = 1; k < n; ++k) {
    std::size_t from = std::max(begin, bytes.size() / n * k);
    std::size_t cut = std::string_view::npos;
    while (cut == std::string_view::npos) {
      const std::size_t lf = bytes.find('\n', from);
      if (lf == std::string_view::npos) break;
      const std::size_t text_end =
          lf > 0 && bytes[lf - 1] == '\r' ? lf - 1 : lf;
      const std::size_t line =
          text_end == 0 ? 0 : bytes.find_last_of("\r\n", text_end - 1) + 1;
      if (bytes.substr(line, std::min<std::size_t>(2, text_end - line)) !=
          "!!") {
        cut = lf + 1;
      }
      from = lf + 1;
    }
    if (cut == std::string_view::npos || cut >= bytes.size()) break;
    parts.push_back(bytes.substr(begin, cut - begin));
    begin = cut;
  }
  parts.push_back(bytes.substr(begin));
  return parts;
}

// The records of one part, read and checked in file order up to its end or
// its first fault.
struct PartRead {
  PendingWords pending;
  ImportResult result;  // stored and skipped; the status and line of a fault
  bool failed = false;
  int last_line = 0;  // the line number at the part's end
};

// Every kProgressEvery + 1 records, tick (when set) is told the line number
// and says whether to go on; false when it said stop.
bool ReadPart(WordListReader& reader, PartRead& out,
              const std::function<bool(int)>& tick) {
  ImportResult& result = out.result;
  ListRecord record;
  std::int64_t records = 0;
  while (!reader.AtEnd()) {
    if (tick && (++records & kProgressEvery) == 0 &&
        !tick(reader.line_number())) {
      return false;
    }
    const WordListReader::Status status = reader.ReadListRecord(false, record);
    if (status == WordListReader::Status::kSkip) {
      ++result.skipped;
      continue;
    }
    if (status != WordListReader::Status::kOk) {
      result.status = ReaderFailure(status);
      result.line = reader.line_number();
      result.in_utf8 = status == WordListReader::Status::kBadCharacters &&
                       LooksLikeUtf8(reader.line_bytes());
      out.failed = true;
      break;
    }
    if (const ImportStatus refused = CheckListValues(record, result);
        refused != ImportStatus::kDone) {
      result.status = refused;
      result.line = reader.line_number();
      out.failed = true;
      break;
    }
    out.pending.Add(reader.line_number(), record);
    ++result.stored;
  }
  out.last_line = reader.line_number();
  return true;
}

// Reads every part, the first from line first_line on, the last failing
// at its end unless whole; false when progress said stop. One part is read
// on this thread; more each on a thread of its own, while this one tells
// progress how far they are.
bool ReadParts(const std::vector<std::string_view>& parts, bool whole,
               const ColumnMap& columns, int first_line,
               const ProgressFn& progress, std::vector<PartRead>& reads) {
  auto read_one = [&](std::size_t k, const std::function<bool(int)>& tick) {
    ViewByteSource source(parts[k], !whole && k + 1 == parts.size());
    WordListReader reader(source, columns, k == 0 ? first_line : 0);
    return ReadPart(reader, reads[k], tick);
  };
  if (parts.size() == 1) {
    std::function<bool(int)> tick;
    if (progress) {
      tick = [&](int line) {
        return progress({ProgressStep::Stage::kReading, line, 0});
      };
    }
    return read_one(0, tick);
  }

  std::atomic<bool> stop = false;
  std::atomic<std::int64_t> records = 0;
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = parts.size();
  std::vector<std::exception_ptr> errors(parts.size());
  auto tick = [&](int) {
    records += kProgressEvery + 1;
    return !stop;
  };
  auto run = [&](std::size_t k) {
    try {
      read_one(k, tick);
    } catch (...) {
      errors[k] = std::current_exception();
    }
    std::lock_guard lock(mutex);
    --running;
    finished.notify_one();
  };
  std::vector<std::jthread> workers;
  workers.reserve(parts.size());
  std::size_t started = 0;
  try {
    for (; started < parts.size(); ++started)
      workers.emplace_back(run, started);
  } catch (const std::system_error&) {
    // No more threads to be had: this one reads the parts left.
    for (std::size_t k = started; k < parts.size(); ++k) run(k);
  }
  if (progress && !progress({ProgressStep::Stage::kReading, first_line, 0})) {
    stop = true;
  }
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, std::chrono::milliseconds(50));
      if (!progress || stop || running == 0) continue;
      lock.unlock();
      const std::int64_t done = first_line + records;
      if (!progress({ProgressStep::Stage::kReading, done, 0})) stop = true;
      lock.lock();
    }
  }
  workers.clear();
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  return !stop;
}

}  // namespace

ImportStatus CheckListValues(const ListRecord& record, ImportResult& result) {
  // A value is stored whole or not at all: a cut one would be another
  // word, and could even land on a pair already stored.
  const struct {
    const Text& value;
    const char* column;
    int width;
  } widths[] = {
      {record.reading, kReadingName, store::kReadingWidth},
      {record.word, kWordName, store::kWordWidth},
      {record.part_of_speech, kPartOfSpeechName, store::kPartOfSpeechWidth},
      {record.season_word, kSeasonWordName, store::kSeasonWordWidth},
  };
  for (const auto& w : widths) {
    // No character is shorter than a byte, so most values need no count.
    if (w.value && std::cmp_greater(w.value->size(), w.width) &&
        Chars(*w.value) > w.width) {
      result.column = w.column;
      result.width = w.width;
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

ImportResult ImportWordList(store::Store& store, ByteSource& source,
                            bool clear_first, const ProgressFn& progress) {
  ImportResult result;
  WordListReader reader(source);
  ListRecord record;

  auto stop = [&](ImportStatus status) {
    result.status = status;
    result.line = reader.line_number();
  };
  auto stop_on = [&](WordListReader::Status status) {
    stop(ReaderFailure(status));
  };

  const WordListReader::Status header = reader.ReadListRecord(true, record);
  if (header != WordListReader::Status::kOk) {
    stop_on(header);
    result.in_utf8 = LooksLikeUtf8(reader.line_bytes());
    return result;
  }
  const ColumnMap columns = reader.columns();
  if (columns.part_of_speech == 0) result.notice += "品詞なし";
  if (columns.season_word == 0) result.notice += "季語なし";
  if (!result.notice.empty()) result.notice += "で";

  // Read and check the whole file first, in file order, so that the first
  // fault reported is the first in the file; nothing is stored yet. A
  // large file is read in parts at once, each up to its own first fault.
  std::string rest;
  const bool whole = reader.TakeRest(rest);
  const std::size_t threads = std::clamp<std::size_t>(
      std::thread::hardware_concurrency(), 1, kMostParts);
  const std::vector<std::string_view> parts = CutIntoParts(
      rest, std::clamp<std::size_t>(rest.size() / kBytesPerPart, 1, threads));
  std::vector<PartRead> reads(parts.size());
  if (!ReadParts(parts, whole, columns, reader.line_number(), progress,
                 reads)) {
    stop(ImportStatus::kStopped);
    return result;
  }
  rest = std::string();

  // The parts in file order, up to the first with a fault; a part's lines
  // are counted on from the end of the one before.
  PendingWords pending;
  std::size_t text_bytes = 0, entries = 0;
  for (const PartRead& part : reads) {
    text_bytes += part.pending.text_bytes();
    entries += part.pending.size();
  }
  pending.Reserve(text_bytes, entries);
  bool failed = false;
  int lines_before = 0;
  for (std::size_t k = 0; k < reads.size() && !failed; ++k) {
    PartRead& part = reads[k];
    const int offset = lines_before;
    pending.Append(std::move(part.pending), offset);
    result.stored += part.result.stored;
    result.skipped += part.result.skipped;
    if (part.failed) {
      failed = true;
      result.status = part.result.status;
      result.line = part.result.line + offset;
      result.column = part.result.column;
      result.width = part.result.width;
      result.fault = part.result.fault;
      result.in_utf8 = part.result.in_utf8;
    }
    lines_before = part.last_line + offset;
  }
  reads.clear();

  // Sorting a million words takes a moment; the window says what comes.
  if (progress && !failed &&
      !progress({ProgressStep::Stage::kStoring, 0,
                 static_cast<std::int64_t>(pending.size())})) {
    stop(ImportStatus::kStopped);
    return result;
  }
  pending.SortByKey();
  // In a clear-read a pair may come once: its second time is a fault, unless
  // another one stands before it in the file. In an add-read the last time
  // wins, as each one changes the row of the one before.
  if (const auto twice = pending.FirstRepeat();
      clear_first && twice && (!failed || twice->line < result.line)) {
    result = ImportResult{};
    result.status = ImportStatus::kDuplicate;
    result.line = twice->line;
    result.reading = std::string(pending.Reading(*twice));
    result.word = std::string(pending.Word(*twice));
    return result;
  }
  if (failed) {
    result.stored = 0;
    return result;
  }

  const std::int64_t total = static_cast<std::int64_t>(pending.size());
  store::WordBulkWrite write(store, clear_first);
  if (write.failed()) {
    stop(ImportStatus::kStoreFailed);
    result.line = 0;
    result.failure = store.last_failure();
    result.stored = 0;
    return result;
  }
  std::int64_t done = 0;
  for (const PendingWords::Entry* w : pending.LastOfEachKey()) {
    if (progress && (++done & kProgressEvery) == 0 &&
        !progress({ProgressStep::Stage::kStoring, done, total})) {
      result = ImportResult{};
      result.status = ImportStatus::kStopped;
      return result;
    }
    store::WordBulkWrite::Row row;
    row.reading = pending.Reading(*w);
    row.word = pending.Word(*w);
    row.part_of_speech = pending.PartOfSpeech(*w);
    row.season_word = pending.SeasonWord(*w);
    // A column the file does not have says nothing about a stored word.
    row.keep_part_of_speech = columns.part_of_speech == 0;
    row.keep_season_word = columns.season_word == 0;
    row.chars = Chars(row.reading);
    row.sounds = reading::CountSounds(row.reading);
    row.tag = w->line;
    row.terminated = true;
    const store::WriteResult written = write.Put(row);
    if (written != store::WriteResult::kAdded &&
        written != store::WriteResult::kChanged) {
      stop(ImportStatus::kStoreFailed);
      result.line = write.failed_tag();
      result.failure = store.last_failure();
      result.stored = 0;
      return result;
    }
  }
  if (!write.Commit()) {
    stop(ImportStatus::kStoreFailed);
    // No line when the commit itself failed.
    result.line = write.failed_tag();
    result.failure = store.last_failure();
    result.stored = 0;
  }
  return result;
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

namespace {
std::string Utf8Hint(const ImportResult& result) {
  return result.in_utf8 ? "\r（このファイルは UTF-8 で書かれているようです。"
                          "Shift_JIS で保存しなおしてください）"
                        : "";
}
}  // namespace

std::string ImportMessage(const ImportResult& result, const std::string& path) {
  switch (result.status) {
    case ImportStatus::kDone: {
      std::string text = result.notice + "読込みました\r" + path;
      if (result.skipped > 0) {
        text += "\r（読みか言葉のない " + std::to_string(result.skipped) +
                " 行は読み飛ばしました）";
      }
      return text;
    }
    case ImportStatus::kNoReading:
    case ImportStatus::kNoWord:
      return ImportFailureReason(result, path);
    case ImportStatus::kStopped:
      return "読込みを中止しました\r言葉の表は読込みの前のままです";
    default:
      break;
  }
  return "読込みに失敗しました\r" + ImportFailureReason(result, path) +
         "\r言葉の表は読込みの前のままです";
}

std::string ImportFailureReason(const ImportResult& result,
                                const std::string& path) {
  const std::string line = std::to_string(result.line) + "行目";
  std::string reason;
  switch (result.status) {
    case ImportStatus::kDone:
      break;
    case ImportStatus::kNoReading:
    case ImportStatus::kNoWord: {
      std::string text = result.status == ImportStatus::kNoReading
                             ? "１レコード目に\"読み\"がありません"
                             : "１レコード目に\"言葉\"がありません";
      return text + Utf8Hint(result);
    }
    case ImportStatus::kCannotOpen:
      reason = "ファイルを開けません：" + path;
      break;
    case ImportStatus::kFolder:
      reason = path + " はファイルではなく、フォルダーです";
      break;
    case ImportStatus::kNotRegular:
      reason = path +
               " はふつうのファイルではありません（装置やパイプは読めません）";
      break;
    case ImportStatus::kReadFailed:
      reason = line + "でファイルを読めなくなりました";
      break;
    case ImportStatus::kBadCharacters:
      reason = line + "に Shift_JIS でない文字があります" + Utf8Hint(result);
      break;
    case ImportStatus::kUnclosedQuote:
      reason = line + "の \" が閉じていません";
      break;
    case ImportStatus::kStrayQuote:
      reason = line + "に、欄の区切りでない \" があります";
      break;
    case ImportStatus::kLineTooLong:
      reason = line + "が長すぎます（1行は" +
               std::to_string(kMaxLineBytes / 1024) + "Kバイトまで）";
      break;
    case ImportStatus::kUnwritable:
      reason =
          line + "の" + store::TextProblemReason({result.column, result.fault});
      break;
    case ImportStatus::kTooLong:
      reason = line + "の" + result.column + "が長すぎます（" +
               std::to_string(result.width) + "文字まで）";
      break;
    case ImportStatus::kDuplicate:
      reason = line + "の「" + result.reading + "」「" + result.word +
               "」は前の行にもあります";
      break;
    case ImportStatus::kStoreFailed:
      reason = (result.line > 0 ? line + "の言葉を登録できませんでした。"
                                : "言葉の表に書込めませんでした。") +
               store::FailureReason(result.failure);
      break;
    case ImportStatus::kStopped:
      reason = "読込みを中止しました";
      break;
  }
  return reason;
}

ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path) {
  ListCheck check;
  WordListReader reader(source);
  ListRecord record;
  auto fail = [&](ImportStatus status, ImportResult& result) {
    result.status = status;
    result.line = reader.line_number();
    check.problems.push_back(
        {result.line, false, ImportFailureReason(result, path)});
    ++check.failures;
  };

  const WordListReader::Status header = reader.ReadListRecord(true, record);
  if (header != WordListReader::Status::kOk) {
    ImportResult result;
    result.in_utf8 = LooksLikeUtf8(reader.line_bytes());
    fail(ReaderFailure(header), result);
    return check;
  }
  std::set<std::pair<std::string, std::string>> pairs;
  while (!reader.AtEnd()) {
    const WordListReader::Status status = reader.ReadListRecord(false, record);
    ++check.records;
    if (status == WordListReader::Status::kSkip) {
      ++check.skipped;
      check.problems.push_back(
          {reader.line_number(), true,
           std::to_string(reader.line_number()) +
               "行目は読みか言葉がないので読み飛ばします"});
      continue;
    }
    ImportResult result;
    if (status != WordListReader::Status::kOk) {
      result.in_utf8 = status == WordListReader::Status::kBadCharacters &&
                       LooksLikeUtf8(reader.line_bytes());
      fail(ReaderFailure(status), result);
      // Past these the reader no longer knows where a line begins.
      if (status == WordListReader::Status::kLineTooLong ||
          status == WordListReader::Status::kReadFailed) {
        break;
      }
      continue;
    }
    if (const ImportStatus refused = CheckListValues(record, result);
        refused != ImportStatus::kDone) {
      fail(refused, result);
      continue;
    }
    if (!pairs.emplace(*record.reading, *record.word).second) {
      // An add-read stores the later line over the earlier one.
      if (clear_first) {
        result.reading = *record.reading;
        result.word = *record.word;
        fail(ImportStatus::kDuplicate, result);
      }
      continue;
    }
    ++check.words;
  }
  return check;
}

ListCheck CheckWordListFile(const std::string& path, bool clear_first) {
  FileByteSource::Fault fault = FileByteSource::Fault::kCannotOpen;
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path, &fault);
  if (source) return CheckWordList(*source, clear_first, path);
  ListCheck check;
  check.failures = 1;
  check.problems.push_back(
      {0, false, ImportFailureReason(OpenFaultResult(fault), path)});
  return check;
}

}  // namespace wadorimina::registration
