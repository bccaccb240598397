#include "word_list/parts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "store/background.h"

namespace wadorimina::word_list {

namespace {

constexpr std::size_t kMostParts = 8;

}  // namespace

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

namespace {

// The records of one part, read and checked in file order up to its end or
// its first fault.
struct PartRead {
  PendingWords pending;
  ImportResult result;  // stored and skipped; the status and line of a fault
  bool failed = false;
  int last_line = 0;  // the line number at the part's end
};

// Every kProgressEvery + 1 records, tick (when set) is told the line number
// and says whether to go on; false when it said stop. A part that is not
// the file's last may end with comment lines, whose record begins in the
// next part.
bool ReadPart(WordListReader& reader, PartRead& out, bool final,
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
      if (!final && reader.read_nothing()) {
        out.last_line = reader.line_number() - 1;
        return true;
      }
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
// at its end unless whole, and ending the file when final; false when
// progress said stop. One part is read on this thread; more each on a
// thread of its own, while this one tells progress how far they are.
bool ReadParts(const std::vector<std::string_view>& parts, bool whole,
               bool final, const ColumnMap& columns, int first_line,
               const ProgressFn& progress, std::vector<PartRead>& reads) {
  auto read_one = [&](std::size_t k, const std::function<bool(int)>& tick) {
    const bool last = k + 1 == parts.size();
    ViewByteSource source(parts[k], !whole && last);
    WordListReader reader(source, columns, k == 0 ? first_line : 0);
    return ReadPart(reader, reads[k], final && last, tick);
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
  auto tick = [&](int) {
    records += kProgressEvery + 1;
    return !stop;
  };
  auto run = [&](std::size_t k) {
    // Told even when the part throws: this thread waits for the count.
    struct Finished {
      std::mutex& mutex;
      std::condition_variable& finished;
      std::size_t& running;
      ~Finished() {
        std::lock_guard lock(mutex);
        --running;
        finished.notify_one();
      }
    } told{mutex, finished, running};
    read_one(k, tick);
  };
  std::vector<store::Background> workers;
  workers.reserve(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    workers.emplace_back([&run, k] { run(k); });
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
  std::exception_ptr first_error;
  for (store::Background& worker : workers) {
    if (std::exception_ptr error = worker.Wait(); error && !first_error) {
      first_error = error;
    }
  }
  if (first_error) std::rethrow_exception(first_error);
  return !stop;
}

}  // namespace

namespace {

// Where the last whole line of bytes ends: after an LF, or after a CR that
// something other than an LF follows; 0 for none.
std::size_t LastLineEnd(std::string_view bytes) {
  for (std::size_t at = bytes.size(); at > 0; --at) {
    const char c = bytes[at - 1];
    if (c == '\n' || (c == '\r' && at < bytes.size())) return at;
  }
  return 0;
}

}  // namespace

BodyRead ReadBody(WordListReader& reader, const ProgressFn& progress,
                  const ReadLimits& limits, PendingWords& pending,
                  ImportResult& result) {
  // Read and check the whole file first, in file order, so that the first
  // fault reported is the first in the file; nothing is stored yet. The
  // file comes a window at a time, each read in parts at once, each part up
  // to its own first fault; memory holds a few megabytes of the file, never
  // all of it.
  const std::size_t threads =
      limits.parts > 0
          ? limits.parts
          : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                    kMostParts);
  const std::size_t per_part = std::max<std::size_t>(limits.bytes_per_part, 1);
  const std::size_t window = per_part * threads;
  std::string buffer;
  int lines = reader.line_number();
  for (;;) {
    const bool whole = reader.TakeSome(buffer, window);
    const bool final = reader.Exhausted();
    std::size_t cut = final ? buffer.size() : LastLineEnd(buffer);
    if (cut == 0 && !final) {
      // No line ends here yet: more of it, until it is too long to read,
      // which its part then says.
      if (buffer.size() <= kMaxLineBytes) continue;
      cut = buffer.size();
    }
    const std::string_view bytes(buffer.data(), cut);
    const std::vector<std::string_view> parts = CutIntoParts(
        bytes, std::clamp<std::size_t>(bytes.size() / per_part, 1, threads));
    std::vector<PartRead> reads(parts.size());
    if (!ReadParts(parts, whole || cut < buffer.size(),
                   final && cut == buffer.size(), reader.columns(), lines,
                   progress, reads)) {
      return BodyRead::kStopped;
    }

    // The parts in file order, up to the first with a fault; a part's lines
    // are counted on from the end of the one before.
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
    lines = lines_before;
    if (failed) return BodyRead::kFailed;
    if (pending.bytes() > limits.most_pending_bytes) {
      result.status = ImportStatus::kTooLarge;
      result.line = lines;
      return BodyRead::kTooLarge;
    }
    if (cut == buffer.size() && final) return BodyRead::kRead;
    buffer.erase(0, cut);
  }
}

}  // namespace wadorimina::word_list
