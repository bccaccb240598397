#include "word_list/pending_words.h"

#include <algorithm>

namespace wadorimina::word_list {

void PendingWords::SortByKey() {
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

std::optional<PendingWords::Entry> PendingWords::FirstRepeat() const {
  std::optional<Entry> first;
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    const Entry& b = entries_[i];
    if (SameKey(entries_[i - 1], b) && (!first || b.line < first->line)) {
      first = b;
    }
  }
  return first;
}

std::vector<const PendingWords::Entry*> PendingWords::LastOfEachKey() const {
  std::vector<const Entry*> last;
  last.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (i + 1 < entries_.size() && SameKey(e, entries_[i + 1])) continue;
    last.push_back(&e);
  }
  return last;
}

}  // namespace wadorimina::word_list
