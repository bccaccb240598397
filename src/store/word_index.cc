#include "store/word_index.h"

#include <algorithm>

#include "reading/utf8.h"

namespace wadorimina::store {
namespace {

void Insert(std::vector<Kid>& kids, Kid kid) { kids.push_back(kid); }

// Order inside a bucket does not matter for a uniform draw, so removal is a
// swap with the last element.
void Erase(std::vector<Kid>& kids, Kid kid) {
  auto it = std::find(kids.rbegin(), kids.rend(), kid);
  if (it == kids.rend()) return;
  *it = kids.back();
  kids.pop_back();
}

bool Contains(const Text& text, std::string_view part) {
  return text && text->find(part) != std::string::npos;
}

}  // namespace

IndexedWord MakeIndexedWord(Kid kid, const std::string& reading, int chars,
                            int sounds, const Text& part_of_speech,
                            const Text& season_word) {
  IndexedWord w;
  w.kid = kid;
  w.head = reading::FirstChar(reading);
  w.chars = chars;
  w.sounds = sounds;
  w.noun = Contains(part_of_speech, "名詞") || Contains(part_of_speech, "固有");
  w.independent = part_of_speech && *part_of_speech == "独立語";
  w.season_word = season_word;
  return w;
}

void WordIndex::Add(const IndexedWord& w) {
  for (ByChars* chars : {&all_heads_, &by_head_[w.head]}) {
    ByNoun& bucket = (*chars)[w.chars];
    Insert(bucket.all, w.kid);
    if (w.noun) Insert(bucket.nouns, w.kid);
  }
  BySeason& season = by_sounds_[w.sounds];
  ByParticle& exact =
      w.season_word ? season.named[*w.season_word] : season.no_season;
  for (ByParticle* p : {&season.any, &exact}) {
    Insert(p->all, w.kid);
    if (!w.independent) Insert(p->not_independent, w.kid);
  }
}

void WordIndex::Remove(const IndexedWord& w) {
  for (ByChars* chars : {&all_heads_, &by_head_[w.head]}) {
    ByNoun& bucket = (*chars)[w.chars];
    Erase(bucket.all, w.kid);
    if (w.noun) Erase(bucket.nouns, w.kid);
  }
  BySeason& season = by_sounds_[w.sounds];
  ByParticle& exact =
      w.season_word ? season.named[*w.season_word] : season.no_season;
  for (ByParticle* p : {&season.any, &exact}) {
    Erase(p->all, w.kid);
    if (!w.independent) Erase(p->not_independent, w.kid);
  }
}

const WordIndex::ByChars* WordIndex::CharsFor(
    const ShiritoriFilter& filter) const {
  if (!filter.head) return &all_heads_;
  auto it = by_head_.find(*filter.head);
  return it == by_head_.end() ? nullptr : &it->second;
}

std::int64_t WordIndex::CountShiritori(const ShiritoriFilter& filter) const {
  const ByChars* chars = CharsFor(filter);
  if (!chars || filter.min_chars > filter.max_chars) return 0;
  std::int64_t n = 0;
  for (auto it = chars->lower_bound(filter.min_chars);
       it != chars->end() && it->first <= filter.max_chars; ++it) {
    n += static_cast<std::int64_t>(
        (filter.noun_only ? it->second.nouns : it->second.all).size());
  }
  return n;
}

std::optional<Kid> WordIndex::ShiritoriAt(const ShiritoriFilter& filter,
                                          std::int64_t k) const {
  const ByChars* chars = CharsFor(filter);
  if (!chars || k < 0 || filter.min_chars > filter.max_chars) {
    return std::nullopt;
  }
  for (auto it = chars->lower_bound(filter.min_chars);
       it != chars->end() && it->first <= filter.max_chars; ++it) {
    const auto& kids = filter.noun_only ? it->second.nouns : it->second.all;
    const auto size = static_cast<std::int64_t>(kids.size());
    if (k < size) return kids[static_cast<std::size_t>(k)];
    k -= size;
  }
  return std::nullopt;
}

const WordIndex::ByParticle* WordIndex::ParticleFor(
    const HaikuFilter& filter) const {
  auto it = by_sounds_.find(filter.sounds);
  if (it == by_sounds_.end()) return nullptr;
  const BySeason& season = it->second;
  if (filter.season_choice == "(無視)") return &season.any;
  if (filter.season_choice == "(なし)") return &season.no_season;
  auto named = season.named.find(filter.season_choice);
  return named == season.named.end() ? nullptr : &named->second;
}

std::int64_t WordIndex::CountHaiku(const HaikuFilter& filter) const {
  const ByParticle* p = ParticleFor(filter);
  if (!p) return 0;
  return static_cast<std::int64_t>(
      (filter.after_particle ? p->not_independent : p->all).size());
}

std::optional<Kid> WordIndex::HaikuAt(const HaikuFilter& filter,
                                      std::int64_t k) const {
  const ByParticle* p = ParticleFor(filter);
  if (!p) return std::nullopt;
  const auto& kids = filter.after_particle ? p->not_independent : p->all;
  if (k < 0 || k >= static_cast<std::int64_t>(kids.size())) return std::nullopt;
  return kids[static_cast<std::size_t>(k)];
}

}  // namespace wadorimina::store
