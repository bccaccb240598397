// In-memory index of the word table for the two random draws, so that a
// draw costs microseconds on a large vocabulary instead of a table walk.
// It holds kids only; rows are read back through the kid.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/store.h"

namespace wadorimina::store {

// The attributes of a row that the draws filter on.
struct IndexedWord {
  Kid kid = 0;
  std::string head;  // first character of 読み ("" for an empty reading)
  int chars = 0;
  int sounds = 0;
  bool noun = false;        // 品詞 contains 名詞 or 固有
  bool independent = false;  // 品詞 is exactly 独立語
  Text season_word;
};

IndexedWord MakeIndexedWord(Kid kid, const std::string& reading, int chars,
                            int sounds, const Text& part_of_speech,
                            const Text& season_word);

class WordIndex {
 public:
  void Add(const IndexedWord& word);
  void Remove(const IndexedWord& word);

  std::int64_t CountShiritori(const ShiritoriFilter& filter) const;
  std::optional<Kid> ShiritoriAt(const ShiritoriFilter& filter,
                                 std::int64_t k) const;
  std::int64_t CountHaiku(const HaikuFilter& filter) const;
  std::optional<Kid> HaikuAt(const HaikuFilter& filter, std::int64_t k) const;

 private:
  struct ByNoun {
    std::vector<Kid> all;
    std::vector<Kid> nouns;
  };
  using ByChars = std::map<int, ByNoun>;
  struct ByParticle {
    std::vector<Kid> all;
    std::vector<Kid> not_independent;
  };
  struct BySeason {
    ByParticle any;
    ByParticle no_season;
    std::unordered_map<std::string, ByParticle> named;
  };

  const ByChars* CharsFor(const ShiritoriFilter& filter) const;
  const ByParticle* ParticleFor(const HaikuFilter& filter) const;

  ByChars all_heads_;
  std::unordered_map<std::string, ByChars> by_head_;
  std::unordered_map<int, BySeason> by_sounds_;
};

}  // namespace wadorimina::store
