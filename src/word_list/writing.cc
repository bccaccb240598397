#include "word_list/writing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "reading/cp932.h"
#include "store/background.h"
#include "word_list/format.h"

namespace wadorimina::word_list {

namespace {

class FileByteSink : public ByteSink {
 public:
  explicit FileByteSink(std::FILE* file) : file_(file) {}
  bool Write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) {
      return true;
    }
    error_ = errno;
    return false;
  }
  int error() const { return error_; }

 private:
  std::FILE* file_;
  int error_ = 0;
};

bool HasUnwritableMark(std::optional<std::string_view> value) {
  if (!value) return false;
  // A byte at a time: find_first_of asks memchr once for every byte.
  for (const char c : *value) {
    if (c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

}  // namespace

namespace {

// Lines gather in UTF-8 and go to iconv and the sink a batch at a time: one
// call per line would cost more than the line.
constexpr std::size_t kBatchBytes = 256 * 1024;
// Batches waiting for the converter at most, so that a slow disk does not
// gather the whole file in memory.
constexpr std::size_t kBatchesWaiting = 16;

struct Batch {
  std::string text;
  // Where each line ends in the text. A line that does not convert names
  // its row by its first two fields, which hold no quote.
  std::vector<std::size_t> line_ends;
};

// Converts and writes the batches on a thread of its own while the rows are
// read: SQLite's stepping and the conversion then take their time side by
// side. The first batch that fails ends the work and says why; nothing
// after it is written.
class BatchWriter {
 public:
  explicit BatchWriter(ByteSink& sink)
      : sink_(sink),
        // Without a thread to be had, Put writes each batch itself.
        thread_([this] { Run(); }, store::Turn::kBeside,
                store::NoThread::kSkip) {}
  ~BatchWriter() { Finish(); }
  BatchWriter(const BatchWriter&) = delete;
  BatchWriter& operator=(const BatchWriter&) = delete;

  // False once a batch before it failed: the caller stops.
  bool Put(Batch batch) {
    if (!thread_.pending()) {
      if (!failure_) failure_ = Write(batch);
      return !failure_;
    }
    std::unique_lock lock(mutex_);
    room_.wait(lock,
               [&] { return waiting_.size() < kBatchesWaiting || failed_; });
    if (failed_) return false;
    waiting_.push_back(std::move(batch));
    work_.notify_one();
    return true;
  }
  // Waits until every batch is written (or one failed); then failure()
  // says which.
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    work_.notify_one();
    thread_.Wait();
  }
  // The failure's status, with the row that could not be converted.
  const std::optional<ExportResult>& failure() const { return failure_; }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return closed_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Batch batch = std::move(waiting_.front());
      waiting_.pop_front();
      room_.notify_one();
      lock.unlock();
      std::optional<ExportResult> failed = Write(batch);
      lock.lock();
      if (failed) {
        failure_ = std::move(failed);
        failed_ = true;
        waiting_.clear();
        room_.notify_all();
        return;
      }
    }
  }

  std::optional<ExportResult> Write(const Batch& batch) {
    try {
      return Convert(batch);
    } catch (const std::bad_alloc&) {
      // Told like any other failed batch, so that Put stops waiting.
      ExportResult result;
      result.status = ExportStatus::kNoMemory;
      return result;
    }
  }

  std::optional<ExportResult> Convert(const Batch& batch) {
    const std::optional<std::string> bytes = reading::Utf8ToCp932(batch.text);
    ExportResult result;
    if (!bytes) {
      result.status = ExportStatus::kUnencodable;
      std::size_t begin = 0;
      for (const std::size_t end : batch.line_ends) {
        const std::string_view line =
            std::string_view(batch.text).substr(begin, end - begin);
        if (!reading::Utf8ToCp932(line)) {
          const std::size_t q1 = line.find('"', 1);
          const std::size_t q2 = line.find('"', q1 + 1);
          const std::size_t q3 = line.find('"', q2 + 1);
          result.reading = std::string(line.substr(1, q1 - 1));
          result.word = std::string(line.substr(q2 + 1, q3 - q2 - 1));
          break;
        }
        begin = end;
      }
      return result;
    }
    if (!sink_.Write(*bytes)) {
      result.status = ExportStatus::kWriteFailed;
      return result;
    }
    return std::nullopt;
  }

  ByteSink& sink_;
  std::mutex mutex_;
  std::condition_variable work_, room_;
  std::deque<Batch> waiting_;
  bool closed_ = false;
  bool failed_ = false;
  std::optional<ExportResult> failure_;
  // Last, so that it starts once the members it uses stand.
  store::Background thread_;
};

}  // namespace

ExportResult WriteWordList(store::Store& store, bool with_season_word,
                           ByteSink& sink, const ProgressFn& progress) {
  ExportResult result;
  BatchWriter writer(sink);
  Batch batch;
  // Where the rows stopped, when they did; the writer's failure comes
  // first, as its rows come before the one that stopped.
  std::optional<ExportStatus> stopped;
  std::int64_t total = 0;
  auto hand_over = [&] {
    if (batch.text.empty()) return true;
    const bool taken = writer.Put(std::move(batch));
    batch = Batch{};
    return taken;
  };
  auto visit = [&](const store::Store::WordText& row) {
    ListValues values;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      values[c] = kListColumns[c].saved(row);
      // Read back, a quote or line break would move the fields silently.
      if ((with_season_word || kListColumns[c].in_short_format) &&
          HasUnwritableMark(values[c])) {
        if (hand_over()) {
          result.reading = row.reading;
          result.word = row.word;
          stopped = ExportStatus::kUnwritableMark;
        } else {
          stopped = ExportStatus::kDone;
        }
        return false;
      }
    }
    AppendListRecord(batch.text, with_season_word, values);
    batch.line_ends.push_back(batch.text.size());
    if (batch.text.size() >= kBatchBytes && !hand_over()) {
      stopped = ExportStatus::kDone;
      return false;
    }
    ++result.written;
    if (progress && (result.written & kProgressEvery) == 0 &&
        !progress({ProgressStep::Stage::kWriting, result.written, total})) {
      stopped = ExportStatus::kStopped;
      return false;
    }
    return true;
  };
  try {
    if (progress) total = store.CountWords();
    if (with_season_word) {
      batch.text = HeaderRecord();
      batch.line_ends.push_back(batch.text.size());
    }
    if (store.ForEachWordText(visit) && !hand_over()) {
      stopped = ExportStatus::kDone;
    }
  } catch (const std::bad_alloc&) {
    writer.Finish();
    result.status = ExportStatus::kNoMemory;
    return result;
  } catch (...) {
    // Reading the word table failed.
    writer.Finish();
    result.status = ExportStatus::kStoreFailed;
    return result;
  }
  writer.Finish();
  if (writer.failure()) {
    result.status = writer.failure()->status;
    result.reading = writer.failure()->reading;
    result.word = writer.failure()->word;
  } else if (stopped) {
    result.status = *stopped;
  }
  return result;
}

namespace {

namespace fs = std::filesystem;

// The file a symbolic link names (it need not exist yet), so that a save
// replaces that file and leaves the link a link. nullopt for a loop.
std::optional<fs::path> FollowLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

bool IsStalePart(const std::string& name, const std::string& prefix) {
  constexpr std::string_view kSuffix = ".part";
  if (name.size() <= prefix.size() + kSuffix.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) !=
          0) {
    return false;
  }
  const std::string pid =
      name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  if (pid.size() > 9 ||
      pid.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  return ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH;
}

// Parts of earlier saves whose program was killed before it could rename
// them: name.<pid>.part of a process that no longer runs.
void RemoveStaleParts(const fs::path& target) {
  const std::string prefix = target.filename().string() + ".";
  std::error_code ec;
  const fs::path folder =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (IsStalePart(entry.path().filename().string(), prefix)) {
      fs::remove(entry.path(), ec);
    }
  }
}

std::string PartName(const fs::path& target) {
  return target.string() + "." + std::to_string(static_cast<long>(::getpid())) +
         ".part";
}

}  // namespace

ExportResult ExportWordList(store::Store& store, const std::string& path,
                            const ProgressFn& progress) {
  ExportResult result;
  auto fail = [&](ExportStatus status, int error = 0) {
    result.status = status;
    result.error = error;
    return result;
  };
  const std::optional<fs::path> target = FollowLinks(path);
  if (!target) return fail(ExportStatus::kCannotCreate, ELOOP);
  struct stat old;
  if (::stat(target->c_str(), &old) == 0) {
    // Renaming over a folder or a device would not write a word list.
    if (!S_ISREG(old.st_mode)) return fail(ExportStatus::kCannotCreate);
    result.existed = true;
  }
  RemoveStaleParts(*target);
  const fs::path folder =
      target->has_parent_path() ? target->parent_path() : fs::path(".");

  // An unnamed file: whatever kills the program while it writes, the
  // kernel takes the file away. It gets a name only once it is complete,
  // and holds it only for the moment before the rename.
  const std::string part = PartName(*target);
  bool named = false;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    named = true;
  }
  if (fd < 0) return fail(ExportStatus::kCannotCreate, errno);
  if (result.existed) {
    ::fchmod(fd, old.st_mode & 07777);
    [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    if (named) ::unlink(part.c_str());
    return fail(ExportStatus::kCannotCreate, errno);
  }
  FileByteSink sink(file);
  const bool existed = result.existed;
  result = WriteWordList(store, !IsNoSeasonWordName(path), sink, progress);
  result.existed = existed;
  if (result.status == ExportStatus::kWriteFailed) result.error = sink.error();
  bool ok = result.status == ExportStatus::kDone;
  auto note = [&](bool step) {
    if (ok && !step) {
      ok = false;
      result.error = errno;
    }
  };
  note(std::fflush(file) == 0);
  note(::fsync(fd) == 0);
  if (ok && !named) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    note(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, part.c_str(),
                  AT_SYMLINK_FOLLOW) == 0);
    named = ok;
  }
  if (ok) note(::rename(part.c_str(), target->c_str()) == 0);
  if (std::fclose(file) != 0) note(false);
  if (ok) {
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  } else {
    if (named) ::unlink(part.c_str());
    if (result.status == ExportStatus::kDone) {
      result.status = ExportStatus::kWriteFailed;
    }
  }
  return result;
}

std::string ExportMessage(const ExportResult& result, const std::string& path) {
  std::string reason;
  const std::string row =
      "「" + result.word + "」（読み「" + result.reading + "」）";
  switch (result.status) {
    case ExportStatus::kDone:
      return "保存しました\r" + path;
    case ExportStatus::kCannotCreate:
      reason = "ファイルを作れません：" + path;
      if (result.error == ELOOP) {
        reason += "（シンボリックリンクが輪になっています）";
      } else if (result.error == EACCES || result.error == EPERM ||
                 result.error == EROFS) {
        reason += "（書き込みが許されていません）";
      }
      break;
    case ExportStatus::kWriteFailed:
      if (result.error == ENOSPC || result.error == EDQUOT) {
        reason = "ディスクがいっぱいで、ファイルに書込めませんでした";
      } else {
        reason =
            "ファイルに書込めませんでした（ディスクがいっぱいかもしれません）";
      }
      break;
    case ExportStatus::kUnencodable:
      reason = row + "に Shift_JIS で書けない文字があります";
      break;
    case ExportStatus::kUnwritableMark:
      reason = row + "に、ファイルに書けない \" か改行があります";
      break;
    case ExportStatus::kStoreFailed:
      reason = "言葉の表を読めませんでした";
      break;
    case ExportStatus::kNoMemory:
      reason = std::string(kNoMemoryReason);
      break;
    case ExportStatus::kStopped:
      return std::string("保存を中止しました") +
             (result.existed ? "\r前からあるファイルはそのままです"
                             : "\rファイルは作られていません");
  }
  return "保存できませんでした\r" + reason +
         (result.existed ? "\r前からあるファイルはそのままです"
                         : "\rファイルは作られていません");
}

}  // namespace wadorimina::word_list
