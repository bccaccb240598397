// The records of a file on their way to the word table, sorted by key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "word_list/format.h"

namespace wadorimina::word_list {

// Every fault of a file is found before anything is stored: SQLite runs many
// times faster on rows in key order, and a read that fails or is stopped
// has nothing to undo but a transaction. The texts of all records share one
// buffer, so a million lines take tens of megabytes, not hundreds.
class PendingWords {
 public:
  struct Entry {
    int line;
    // In text_: the values of the columns in kListColumns' order, each
    // that the record has followed by a NUL (no stored text holds one).
    // The reading, its NUL and the word are then the key as one string
    // that orders as the pair does.
    std::size_t at;
    std::array<std::uint16_t, kColumnCount> size;
    std::array<bool, kColumnCount> has;
  };

  // The record has a reading and a word.
  void Add(int line, const ListRecord& record) {
    Entry e{line, text_.size(), {}, {}};
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      const Text& value = record.*kListColumns[c].value;
      e.has[c] = value.has_value();
      if (!e.has[c]) continue;
      e.size[c] = static_cast<std::uint16_t>(value->size());
      text_.append(*value);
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

  std::string_view Reading(const Entry& e) const {
    return Field(e, kReadingColumn);
  }
  std::string_view Word(const Entry& e) const { return Field(e, kWordColumn); }
  // The value of a column, nullopt when the record has none.
  std::optional<std::string_view> Value(const Entry& e,
                                        std::size_t column) const {
    if (!e.has[column]) return std::nullopt;
    return Field(e, column);
  }

  // By reading, then writing, as PrimaryKey orders them (bytes, like
  // SQLite's BINARY collation); equal pairs in file order. The entries and
  // their texts are then laid out in that order, so that storing them reads
  // memory front to back and not all over it.
  void SortByKey();

  // After SortByKey: the earliest line that repeats the pair of a line
  // before it.
  std::optional<Entry> FirstRepeat() const;

  // After SortByKey, in key order, one entry per pair: the last in the file.
  std::vector<const Entry*> LastOfEachKey() const;

 private:
  std::string_view Field(const Entry& e, std::size_t column) const {
    std::size_t at = e.at;
    for (std::size_t k = 0; k < column; ++k) {
      at += e.has[k] ? e.size[k] + 1u : 0u;
    }
    return std::string_view(text_).substr(at, e.size[column]);
  }
  std::string_view Key(const Entry& e) const {
    return std::string_view(text_).substr(e.at, e.size[0] + 1u + e.size[1]);
  }
  // The bytes of all of the entry's texts and their NULs.
  static std::size_t Bytes(const Entry& e) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < kColumnCount; ++k)
      n += e.has[k] ? e.size[k] + 1u : 0u;
    return n;
  }
  bool SameKey(const Entry& a, const Entry& b) const {
    return Key(a) == Key(b);
  }

  std::string text_;
  std::vector<Entry> entries_;
};

}  // namespace wadorimina::word_list
