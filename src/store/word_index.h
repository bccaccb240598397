// In-memory index of the word table for the two random draws, so that a
// draw costs microseconds on a large vocabulary instead of a table walk.
// It holds kids only; rows are read back through the kid.
//
// Every word sits in one shiritori bucket (head, 文字数) and one haiku
// bucket (発音数, 季語), each a kid array with the words a filter can keep
// (nouns; words that may follow a particle) in front. A position map from
// the kid to its two places makes adding and removing constant-time; about
// 16 bytes per word in all.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/store.h"

namespace wadorimina::store {

// The attributes of a row that the draws filter on; season_word points into
// the row it was made from.
struct IndexedWord {
  Kid kid = 0;
  std::string head;  // first character of 読み ("" for an empty reading)
  int chars = 0;
  int sounds = 0;
  bool noun = false;         // 品詞 contains 名詞 or 固有
  bool independent = false;  // 品詞 is exactly 独立語
  std::optional<std::string_view> season_word;
};

// Whether a draw's filter keeps the word.
bool Keeps(const ShiritoriFilter& filter, const IndexedWord& word);
bool Keeps(const HaikuFilter& filter, const IndexedWord& word);

IndexedWord MakeIndexedWord(Kid kid, std::string_view reading, int chars,
                            int sounds,
                            std::optional<std::string_view> part_of_speech,
                            std::optional<std::string_view> season_word);

class WordIndex {
 public:
  // False (and no change) when the kid is out of the index's range.
  bool Add(const IndexedWord& word);
  // False when the word is not where its attributes place it.
  bool Remove(const IndexedWord& word);

  std::int64_t size() const { return words_; }
  // Heap bytes held, for the benchmarks' bytes-per-word figure.
  std::size_t MemoryBytes() const;
  // Drops spare capacity once a build is complete.
  void Compact();
  // One index from parts built over separate kid ranges, each above the
  // one before (a build shared among threads); nullptr when they overlap.
  static std::unique_ptr<WordIndex> Join(
      std::vector<std::unique_ptr<WordIndex>> parts);

  std::int64_t CountShiritori(const ShiritoriFilter& filter) const;
  std::optional<Kid> ShiritoriAt(const ShiritoriFilter& filter,
                                 std::int64_t k) const;
  std::int64_t CountHaiku(const HaikuFilter& filter) const;
  std::optional<Kid> HaikuAt(const HaikuFilter& filter, std::int64_t k) const;

 private:
  using Slot = std::uint32_t;  // kid - base_
  static constexpr Slot kNowhere = 0xFFFFFFFF;

  // kids[0, front) are the filter's kept words, the rest after them.
  struct Bucket {
    std::vector<Slot> kids;
    std::uint32_t front = 0;
  };
  struct Places {
    std::uint32_t shiritori = kNowhere;
    std::uint32_t haiku = kNowhere;
  };
  // The buckets of one 文字数 (shiritori) or one 発音数 (haiku), with their
  // sizes summed for the draws that span them.
  struct Group {
    std::vector<std::uint32_t> buckets;
    std::int64_t all = 0;
    std::int64_t front = 0;
  };

  std::uint32_t ShiritoriBucket(std::string_view head, int chars);
  std::uint32_t HaikuBucket(int sounds,
                            const std::optional<std::string_view>& season);
  void Place(std::vector<Bucket>& buckets, std::uint32_t b, Slot slot,
             bool front, std::uint32_t Places::*place);
  bool Take(std::vector<Bucket>& buckets, std::uint32_t b, Slot slot,
            bool front, std::uint32_t Places::*place);
  Kid KidOf(Slot slot) const { return base_ + static_cast<Kid>(slot); }
  std::optional<Kid> Pick(const Bucket& bucket, bool front_only,
                          std::int64_t k) const;
  // The part's buckets by their keys, created here in the same way.
  struct Source {
    const Bucket* bucket;
    Slot shift;  // part slot + shift = slot here
  };
  void JoinBuckets(std::vector<Bucket>& buckets,
                   const std::vector<std::vector<Source>>& sources,
                   const std::vector<std::uint32_t>& group_of,
                   std::uint32_t Places::*place);

  Kid base_ = -1;  // the kid of slot 0; set by the first Add
  std::vector<Places> places_;
  std::int64_t words_ = 0;

  std::vector<Bucket> shiritori_;
  // head -> 文字数 -> bucket, and 文字数 -> every head's bucket.
  std::unordered_map<std::string, std::map<int, std::uint32_t>> by_head_;
  std::map<int, std::uint32_t> by_chars_;  // -> groups_
  // (head, 文字数) -> bucket in one look-up, for building a million words.
  struct HeadChars {
    std::uint32_t head;  // its UTF-8 bytes
    std::uint32_t size_and_chars;
    bool operator==(const HeadChars&) const = default;
  };
  struct HeadCharsHash {
    std::size_t operator()(const HeadChars& k) const {
      return std::hash<std::uint64_t>()((std::uint64_t{k.head} << 32) ^
                                        k.size_and_chars);
    }
  };
  std::unordered_map<HeadChars, std::uint32_t, HeadCharsHash> shiritori_of_;
  // Every group, and the one each bucket counts in (indexes, so that a copy
  // of the index stands on its own).
  std::vector<Group> groups_;
  std::vector<std::uint32_t> shiritori_group_;
  std::vector<std::uint32_t> haiku_group_;

  std::vector<Bucket> haiku_;
  // 発音数 -> (季語 -> bucket), Null under no_season; and 発音数 -> all.
  struct Seasons {
    std::uint32_t no_season = kNowhere;
    std::unordered_map<std::string, std::uint32_t> named;
    std::uint32_t group = kNowhere;  // in groups_
  };
  std::unordered_map<int, Seasons> by_sounds_;
};

}  // namespace wadorimina::store
