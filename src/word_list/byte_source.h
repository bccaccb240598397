// The bytes of a word-list file, piece by piece.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace wadorimina::word_list {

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

// Bytes already in memory, as one piece; with fails, the source then fails
// where the file it was read from did.
class ViewByteSource : public ByteSource {
 public:
  ViewByteSource(std::string_view bytes, bool fails)
      : bytes_(bytes), fails_(fails) {}
  Status Read(std::string& piece) override;

 private:
  std::string_view bytes_;
  bool fails_;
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

}  // namespace wadorimina::word_list
