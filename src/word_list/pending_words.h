// The records of a file on their way to the word table, sorted by key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "word_list/format.h"

namespace wadorimina::word_list {

// Every fault of a file is found before anything is stored: SQLite runs many
// times faster on rows in key order, and a read that fails or is stopped
// has nothing to undo but a transaction. The texts of all records share
// blocks of a fixed size and the entries chunks of one, so that a million
// lines take tens of megabytes, and growing never copies what is held.
class PendingWords {
 public:
  struct Entry {
    std::uint32_t line;
    // In the blocks: the values of the columns in kListColumns' order, each
    // that the record has followed by a NUL (no stored text holds one),
    // never across two blocks. The reading, its NUL and the word are then
    // the key as one string that orders as the pair does.
    std::uint32_t at;
    std::array<std::uint16_t, kColumnCount> size;
    std::uint8_t has;  // a bit per column
  };

  PendingWords() = default;
  PendingWords(PendingWords&&) = default;
  PendingWords& operator=(PendingWords&&) = default;

  // The record has a reading and a word.
  void Add(int line, const ListRecord& record);
  // The entries of the part of a file after this one, its lines counted
  // on from line_offset; other is left empty.
  void Append(PendingWords&& other, int line_offset);

  std::size_t size() const { return count_; }
  // What the texts and entries hold in memory.
  std::size_t bytes() const;
  const Entry& at(std::size_t i) const {
    return reinterpret_cast<const Entry*>(
        chunks_[i / kChunkEntries].get())[i % kChunkEntries];
  }

  std::string_view Reading(const Entry& e) const {
    return Field(e, kReadingColumn);
  }
  std::string_view Word(const Entry& e) const { return Field(e, kWordColumn); }
  // The value of a column, nullopt when the record has none.
  std::optional<std::string_view> Value(const Entry& e,
                                        std::size_t column) const {
    if (!Has(e, column)) return std::nullopt;
    return Field(e, column);
  }

  // By reading, then writing, as PrimaryKey orders them (bytes, like
  // SQLite's BINARY collation); equal pairs in file order. The entries and
  // their texts are then laid out in that order, so that storing them reads
  // memory front to back and not all over it; for the moment of that, the
  // records are held twice.
  void SortByKey();

  // After SortByKey: the earliest line that repeats the pair of a line
  // before it.
  std::optional<Entry> FirstRepeat() const;

  // After SortByKey: entry i is the last of its pair in the file, the one a
  // read stores.
  bool LastOfItsKey(std::size_t i) const {
    return i + 1 >= size() || !SameKey(at(i), at(i + 1));
  }

  // What bytes() would come to after Add of each record given, holding none
  // of them: a check of a file foretells whether a read could hold it.
  class Tally {
   public:
    void Add(const ListRecord& record);
    std::size_t bytes() const;

   private:
    std::size_t used_ = 0;
    std::size_t blocks_ = 0;
    std::size_t count_ = 0;
  };

 private:
  static constexpr std::size_t kBlockBytes = 1 << 20;
  static constexpr std::size_t kChunkEntries = 1 << 16;

  // Where n bytes of text go after used bytes: never across a block.
  static std::size_t PlaceText(std::size_t used, std::size_t n) {
    return used % kBlockBytes + n > kBlockBytes
               ? used + kBlockBytes - used % kBlockBytes
               : used;
  }
  static std::size_t TextBytes(const ListRecord& record);
  static std::size_t HeldBytes(std::size_t blocks, std::size_t entries) {
    return blocks * kBlockBytes + (entries + kChunkEntries - 1) /
                                      kChunkEntries * kChunkEntries *
                                      sizeof(Entry);
  }

  // Memory of its own from the system, given back the moment it is freed:
  // the allocator would keep blocks freed by the sort or by a part's thread
  // and the process would hold them to its end.
  class Mapped {
   public:
    explicit Mapped(std::size_t bytes);
    ~Mapped();
    Mapped(Mapped&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), bytes_(other.bytes_) {}
    Mapped& operator=(Mapped&&) = delete;
    Mapped(const Mapped&) = delete;
    char* get() const { return data_; }

   private:
    char* data_;
    std::size_t bytes_;
  };

  static bool Has(const Entry& e, std::size_t column) {
    return (e.has >> column) & 1u;
  }
  const char* TextOf(const Entry& e) const {
    return blocks_[e.at / kBlockBytes].get() + e.at % kBlockBytes;
  }
  std::string_view Field(const Entry& e, std::size_t column) const {
    std::size_t skip = 0;
    for (std::size_t k = 0; k < column; ++k) {
      if (Has(e, k)) skip += e.size[k] + 1u;
    }
    return std::string_view(TextOf(e) + skip, e.size[column]);
  }
  std::string_view Key(const Entry& e) const {
    return std::string_view(TextOf(e), e.size[0] + 1u + e.size[1]);
  }
  // The bytes of all of the entry's texts and their NULs.
  static std::size_t Bytes(const Entry& e) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < kColumnCount; ++k) {
      if (Has(e, k)) n += e.size[k] + 1u;
    }
    return n;
  }
  bool SameKey(const Entry& a, const Entry& b) const {
    return Key(a) == Key(b);
  }
  Entry& at(std::size_t i) {
    return reinterpret_cast<Entry*>(
        chunks_[i / kChunkEntries].get())[i % kChunkEntries];
  }
  // Room for n bytes of text that do not cross a block; its offset.
  std::uint32_t Room(std::size_t n);
  void Push(const Entry& e);

  std::vector<Mapped> blocks_;
  std::size_t used_ = 0;  // the end of the text, as an offset
  std::vector<Mapped> chunks_;
  std::size_t count_ = 0;
};

}  // namespace wadorimina::word_list
