/*
 * Holds records as packed texts and fixed-size entries in memory mapped from the system, and sorts
 * them by key. Add and Append both take space through Room, copy the texts there and then Push an
 * entry that finds them by offset. SortByKey leaves equal keys next to each other, which
 * FirstRepeat relies on. Tally repeats the placement arithmetic of Room without taking memory, so
 * the two must change together.
 */
#include "word_list/pending_words.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

namespace wadorimina::word_list {

PendingWords::Mapped::Mapped(std::size_t bytes) : bytes_(bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null.
  if (p == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(p);
}

PendingWords::Mapped::~Mapped() {
  // Null after a move, so the object left behind when a vector grows does not unmap memory that
  // its successor holds.
  if (data_) ::munmap(data_, bytes_);
}

std::uint32_t PendingWords::Room(std::size_t n) {
  // With 1048570 bytes used, 10 more would cross the block's end at 1048576, so the text goes to
  // offset 1048576 and the last 6 bytes stay unused. n must not exceed a block.
  used_ = PlaceText(used_, n);
  if (used_ / kBlockBytes == blocks_.size()) {
    blocks_.emplace_back(kBlockBytes);
  }
  const auto at = static_cast<std::uint32_t>(used_);
  used_ += n;
  return at;
}

void PendingWords::Push(const Entry& e) {
  if (count_ / kChunkEntries == chunks_.size()) {
    chunks_.emplace_back(kChunkEntries * sizeof(Entry));
  }
  at(count_++) = e;
}

std::size_t PendingWords::bytes() const {
  return HeldBytes(blocks_.size(), count_);
}

std::size_t PendingWords::TextBytes(const ListRecord& record) {
  std::size_t n = 0;
  for (const ListColumn& column : kListColumns) {
    if (const Text& value = record.*column.value) n += value->size() + 1;
  }
  return n;
}

void PendingWords::Tally::Add(const ListRecord& record) {
  const std::size_t n = TextBytes(record);
  used_ = PlaceText(used_, n);
  // Counted before n is added: a record that exactly fills a block must not count the next one.
  blocks_ = std::max(blocks_, used_ / kBlockBytes + 1);
  used_ += n;
  ++count_;
}

std::size_t PendingWords::Tally::bytes() const {
  return HeldBytes(blocks_, count_);
}

void PendingWords::Add(int line, const ListRecord& record) {
  Entry e{static_cast<std::uint32_t>(line), 0, {}, 0};
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const Text& value = record.*kListColumns[c].value;
    if (!value) continue;
    // The bit tells an empty value from a missing one, as both have size 0.
    e.has |= static_cast<std::uint8_t>(1u << c);
    e.size[c] = static_cast<std::uint16_t>(value->size());
  }
  e.at = Room(TextBytes(record));
  char* out = blocks_[e.at / kBlockBytes].get() + e.at % kBlockBytes;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const Text& value = record.*kListColumns[c].value;
    if (!value) continue;
    std::memcpy(out, value->data(), value->size());
    out += value->size();
    *out++ = '\0';
  }
  Push(e);
}

void PendingWords::Append(PendingWords&& other, int line_offset) {
  for (std::size_t i = 0; i < other.size(); ++i) {
    Entry e = other.at(i);
    const std::size_t n = Bytes(e);
    const std::uint32_t to = Room(n);
    std::memcpy(blocks_[to / kBlockBytes].get() + to % kBlockBytes,
                other.TextOf(e), n);
    e.at = to;
    e.line += static_cast<std::uint32_t>(line_offset);
    Push(e);
  }
  other = PendingWords();
}

void PendingWords::SortByKey() {
  // The first 24 bytes of the key decide nearly every comparison without
  // a look into the texts, which at a million words would miss the cache
  // every time.
  struct Keyed {
    std::array<std::uint64_t, 3> prefix;
    std::uint32_t entry;
  };
  std::vector<std::uint32_t> order;
  {
    std::vector<Keyed> keyed(size());
    for (std::size_t i = 0; i < size(); ++i) {
      const std::string_view key = Key(at(i));
      Keyed& k = keyed[i];
      k.entry = static_cast<std::uint32_t>(i);
      for (std::size_t part = 0; part < k.prefix.size(); ++part) {
        std::uint64_t bytes = 0;
        // Packed high byte first, so that comparing the integers orders as comparing the bytes
        // does: a key starting "AB" has 0x4142 on top. Without the unsigned cast, bytes from 0x80
        // up could be sign-extended over the ones before them.
        for (std::size_t b = part * 8; b < part * 8 + 8; ++b) {
          bytes = (bytes << 8) |
                  (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        }
        k.prefix[part] = bytes;
      }
    }
    auto less = [this](const Keyed& a, const Keyed& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      const int c = Key(at(a.entry)).compare(Key(at(b.entry)));
      // std::sort is not stable, so the entry index is what keeps equal pairs in file order.
      return c != 0 ? c < 0 : a.entry < b.entry;
    };
    // A file saved by this program is in key order already.
    if (std::is_sorted(keyed.begin(), keyed.end(), less)) return;
    std::sort(keyed.begin(), keyed.end(), less);
    order.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].entry;
  }

  // The entries and their texts laid out anew in that order. Each is
  // somewhere else; asking for them a few entries ahead lets the fetches
  // overlap.
  PendingWords sorted;
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The entry is asked for further ahead than its text, because the text's address is worked out
    // from the entry.
    if (i + 2 * kAhead < order.size()) {
      __builtin_prefetch(&at(order[i + 2 * kAhead]));
    }
    if (i + kAhead < order.size()) {
      __builtin_prefetch(TextOf(at(order[i + kAhead])));
    }
    Entry e = at(order[i]);
    const std::size_t n = Bytes(e);
    const std::uint32_t to = sorted.Room(n);
    std::memcpy(sorted.blocks_[to / kBlockBytes].get() + to % kBlockBytes,
                TextOf(e), n);
    e.at = to;
    sorted.Push(e);
  }
  *this = std::move(sorted);
}

std::optional<PendingWords::Entry> PendingWords::FirstRepeat() const {
  std::optional<Entry> first;
  for (std::size_t i = 1; i < size(); ++i) {
    const Entry& b = at(i);
    if (SameKey(at(i - 1), b) && (!first || b.line < first->line)) {
      first = b;
    }
  }
  return first;
}

}  // namespace wadorimina::word_list
