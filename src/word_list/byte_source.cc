/*
 * Hands out the bytes of a word list piece by piece, from a string, a view or a regular file. A
 * caller repeats Read until it gets something other than kData; each source keeps its own
 * position, so the bytes can be read through once. FileByteSource is made only by Open, which
 * passes the descriptor to a FILE that the destructor closes.
 */
#include "word_list/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wadorimina::word_list {

StringByteSource::StringByteSource(std::string bytes, std::size_t fail_after)
    : bytes_(std::move(bytes)), fail_after_(fail_after) {}

ByteSource::Status StringByteSource::Read(std::string& piece) {
  if (pos_ >= fail_after_) return Status::kError;
  if (pos_ >= bytes_.size()) return Status::kEnd;
  // Small pieces, so that tests cross piece boundaries.
  std::size_t n = std::min<std::size_t>(7, bytes_.size() - pos_);
  // Cuts the last piece at the failure point: with 20 bytes and fail_after 10 the pieces are 7 and
  // 3 bytes, then kError. The check at the top keeps the subtraction above zero.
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
  // A folder usually opens read-only without an error, so it is mostly the mode check below that
  // finds it, not EISDIR.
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
  // Bytes that arrived before an error or the end are handed out first; the status follows on a
  // later call that gets none.
  if (n > 0) return Status::kData;
  return std::ferror(file_) ? Status::kError : Status::kEnd;
}

ByteSource::Status ViewByteSource::Read(std::string& piece) {
  if (bytes_.empty()) return fails_ ? Status::kError : Status::kEnd;
  piece.assign(bytes_);
  // Emptying the view marks the piece as delivered, so the next call reports the end or the
  // failure.
  bytes_ = {};
  return Status::kData;
}

}  // namespace wadorimina::word_list
