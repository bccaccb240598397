/*
 * Sorts words into numbered buckets by the attributes the draws filter on, and answers how many
 * words match a filter and which kid is the k-th match. Add finds or creates a word's two buckets
 * and puts its slot in each; Remove reverses that and needs the attributes the word was added
 * with. Places, bucket arrays and group totals change together, since the Count methods may read a
 * total where the At methods walk the buckets behind it. A k from 0 up to the count, exclusive,
 * yields a kid as long as the index has not changed in between. Join merges separately built parts
 * into one index.
 */
#include "store/word_index.h"

#include <algorithm>
#include <cstring>

#include "reading/utf8.h"
#include "store/store.h"

namespace wadorimina::store {

// Matches by substring, so a longer value that contains a mark counts as a noun too. A Null part
// of speech is not a noun.
bool IsNounPartOfSpeech(std::optional<std::string_view> part_of_speech) {
  if (!part_of_speech) return false;
  return std::any_of(std::begin(kNounMarks), std::end(kNounMarks),
                     [&](std::string_view mark) {
                       return part_of_speech->find(mark) != std::string::npos;
                     });
}

// The head is copied into the result, but season_word remains a view, so the row's text must
// outlive the IndexedWord. The index itself keeps its own string of the season as a map key.
IndexedWord MakeIndexedWord(Kid kid, std::string_view reading, int chars,
                            int sounds,
                            std::optional<std::string_view> part_of_speech,
                            std::optional<std::string_view> season_word) {
  IndexedWord w;
  w.kid = kid;
  w.head = reading::FirstChar(reading);
  w.chars = chars;
  w.sounds = sounds;
  w.noun = IsNounPartOfSpeech(part_of_speech);
  // Unlike the noun test this compares the whole value, so a longer text containing the word does
  // not count, and Null gives false.
  w.independent = part_of_speech && *part_of_speech == "独立語";
  w.season_word = season_word;
  return w;
}

// Both length bounds are inclusive: min_chars 3 and max_chars 3 keep exactly the words of 3. The
// conditions must stay in step with CountShiritori and ShiritoriAt, which express them through
// buckets and fronts.
bool Keeps(const ShiritoriFilter& filter, const IndexedWord& word) {
  return (!filter.head || *filter.head == word.head) &&
         word.chars >= filter.min_chars && word.chars <= filter.max_chars &&
         (!filter.noun_only || word.noun);
}

// The two special season choices are tested before the choice is compared as a season name.
// after_particle drops independent words whatever the season, which is why Add puts the other
// words in the front part.
bool Keeps(const HaikuFilter& filter, const IndexedWord& word) {
  if (word.sounds != filter.sounds) return false;
  if (filter.after_particle && word.independent) return false;
  if (filter.season_choice == kIgnoreSeason) return true;
  if (filter.season_choice == kNoSeason) return !word.season_word;
  return word.season_word && *word.season_word == filter.season_choice;
}

std::uint32_t WordIndex::ShiritoriBucket(std::string_view head, int chars) {
  // The head's byte length sits in the top four bits, so heads with the same padded bytes but
  // different lengths stay apart. For a 3-byte head and chars 4, size_and_chars is 0x30000004.
  HeadChars key{0, (static_cast<std::uint32_t>(head.size()) << 28) ^
                       static_cast<std::uint32_t>(chars)};
  std::memcpy(&key.head, head.data(), std::min<std::size_t>(head.size(), 4));
  // Only four bytes fit in the key, so a longer head would collide with others that share its
  // beginning. Such heads go through by_head_ each time.
  if (head.size() <= 4) {
    if (auto it = shiritori_of_.find(key); it != shiritori_of_.end()) {
      return it->second;
    }
  }
  auto& heads = by_head_[std::string(head)];
  // The number offered is the one the next bucket will get, so it is right only because shiritori_
  // grows directly below when the entry is new.
  auto [it, added] =
      heads.try_emplace(chars, static_cast<std::uint32_t>(shiritori_.size()));
  if (added) {
    shiritori_.emplace_back();
    auto [group, fresh] = by_chars_.try_emplace(
        chars, static_cast<std::uint32_t>(groups_.size()));
    if (fresh) groups_.emplace_back();
    groups_[group->second].buckets.push_back(it->second);
    // Grows in step with shiritori_, so that a bucket's number also finds its group. HaikuBucket
    // does the same with haiku_group_.
    shiritori_group_.push_back(group->second);
  }
  if (head.size() <= 4) shiritori_of_.emplace(key, it->second);
  return it->second;
}

std::uint32_t WordIndex::HaikuBucket(
    int sounds, const std::optional<std::string_view>& season) {
  Seasons& seasons = by_sounds_[sounds];
  // b points into a map node, not into a vector, so it stays valid while haiku_ and groups_ grow
  // below. Writing through it records the new bucket's number for the next look-up.
  std::uint32_t* b = &seasons.no_season;
  if (season) {
    b = &seasons.named.try_emplace(std::string(*season), kNowhere)
             .first->second;
  }
  if (*b == kNowhere) {
    *b = static_cast<std::uint32_t>(haiku_.size());
    haiku_.emplace_back();
    // The first bucket of a sound count also creates its group. Every entry in by_sounds_
    // therefore has a group, and CountHaiku and HaikuAt use it without a check.
    if (seasons.group == kNowhere) {
      seasons.group = static_cast<std::uint32_t>(groups_.size());
      groups_.emplace_back();
    }
    groups_[seasons.group].buckets.push_back(*b);
    haiku_group_.push_back(seasons.group);
  }
  return *b;
}

// Constant time whatever the bucket's size, because at most one other word moves. With kids [a, b,
// c] and front 1, placing d in front moves b to the end and gives [a, d, c, b] with front 2. The
// member pointer selects which of the slot's two places is kept up to date.
void WordIndex::Place(std::vector<Bucket>& buckets, std::uint32_t b, Slot slot,
                      bool front, std::uint32_t Places::*place) {
  Bucket& bucket = buckets[b];
  const auto end = static_cast<std::uint32_t>(bucket.kids.size());
  bucket.kids.push_back(slot);
  places_[slot].*place = end;
  if (front) {
    // The first word behind the front moves to the end to make room.
    if (bucket.front != end) {
      const Slot moved = bucket.kids[bucket.front];
      bucket.kids[end] = moved;
      places_[moved].*place = end;
      bucket.kids[bucket.front] = slot;
      places_[slot].*place = bucket.front;
    }
    ++bucket.front;
  }
}

// Checks first that the slot is where its place says and in the expected part, and returns false
// with nothing changed if not. Taking a from [a, d, c, b] with front 2 moves d to position 0,
// lowers front to 1, then moves b into position 1, leaving [d, b, c].
bool WordIndex::Take(std::vector<Bucket>& buckets, std::uint32_t b, Slot slot,
                     bool front, std::uint32_t Places::*place) {
  Bucket& bucket = buckets[b];
  const std::uint32_t at = places_[slot].*place;
  if (at >= bucket.kids.size() || bucket.kids[at] != slot ||
      (at < bucket.front) != front) {
    return false;
  }
  // Order inside a bucket does not matter for a uniform draw: the hole is
  // filled from the end of its part, and a hole left at the end of the
  // front from the end of the bucket.
  std::uint32_t hole = at;
  if (front) {
    const std::uint32_t last_front = bucket.front - 1;
    if (hole != last_front) {
      const Slot moved = bucket.kids[last_front];
      bucket.kids[hole] = moved;
      places_[moved].*place = hole;
    }
    hole = last_front;
    --bucket.front;
  }
  const auto last = static_cast<std::uint32_t>(bucket.kids.size() - 1);
  if (hole != last) {
    const Slot moved = bucket.kids[last];
    bucket.kids[hole] = moved;
    places_[moved].*place = hole;
  }
  bucket.kids.pop_back();
  // Marks the slot as absent, which lets Add accept the same kid again.
  places_[slot].*place = kNowhere;
  return true;
}

bool WordIndex::Add(const IndexedWord& w) {
  // A negative base_ means no word was ever added. The first kid becomes the base and is not reset
  // when words are removed.
  if (base_ < 0) base_ = w.kid;
  if (w.kid < base_) {
    // Slots count from the smallest kid; move them all up. Only a row that
    // another program wrote with its own kid gets here.
    const Kid shift = base_ - w.kid;
    // Tested before anything moves, so a refusal leaves the index as it was. With base 10 and a
    // new kid 7 the shift is 3: three empty places go in front and every stored slot rises by 3.
    if (static_cast<Kid>(places_.size()) + shift >= kNowhere) return false;
    places_.insert(places_.begin(), static_cast<std::size_t>(shift), Places{});
    for (auto* buckets : {&shiritori_, &haiku_}) {
      for (Bucket& bucket : *buckets) {
        for (Slot& s : bucket.kids) s += static_cast<Slot>(shift);
      }
    }
    base_ = w.kid;
  }
  const Kid offset = w.kid - base_;
  if (offset >= kNowhere) return false;
  const auto slot = static_cast<Slot>(offset);
  // Places reach up to the highest kid seen, so gaps between kids cost memory as well, one Places
  // each.
  if (slot >= places_.size()) places_.resize(slot + std::size_t{1});
  // A kid already held is refused even if its attributes differ. To change a word, Remove it with
  // its old attributes, then Add it with the new ones.
  if (places_[slot].shiritori != kNowhere) return false;  // already in

  const std::uint32_t sb = ShiritoriBucket(w.head, w.chars);
  Place(shiritori_, sb, slot, w.noun, &Places::shiritori);
  // This reference must not be used after the HaikuBucket call below, which may append to groups_
  // and move its elements.
  Group& chars = groups_[shiritori_group_[sb]];
  ++chars.all;
  // The flag adds 0 or 1, and it must be the same one passed to Place, or the group's front would
  // drift from the sum of its buckets' fronts.
  chars.front += w.noun;

  const std::uint32_t hb = HaikuBucket(w.sounds, w.season_word);
  Place(haiku_, hb, slot, !w.independent, &Places::haiku);
  Group& sounds = groups_[haiku_group_[hb]];
  ++sounds.all;
  sounds.front += !w.independent;
  ++words_;
  return true;
}

bool WordIndex::Remove(const IndexedWord& w) {
  if (base_ < 0 || w.kid < base_ ||
      w.kid - base_ >= static_cast<Kid>(places_.size())) {
    return false;
  }
  const auto slot = static_cast<Slot>(w.kid - base_);
  // Looks up with find instead of ShiritoriBucket and HaikuBucket, which would create empty
  // buckets for a word that is not there.
  auto heads = by_head_.find(std::string(w.head));
  if (heads == by_head_.end()) return false;
  auto sb = heads->second.find(w.chars);
  if (sb == heads->second.end()) return false;
  auto sounds = by_sounds_.find(w.sounds);
  if (sounds == by_sounds_.end()) return false;
  std::uint32_t hb = sounds->second.no_season;
  if (w.season_word) {
    auto named = sounds->second.named.find(std::string(*w.season_word));
    if (named == sounds->second.named.end()) return false;
    hb = named->second;
  }
  if (hb == kNowhere) return false;
  // Check both places before taking from either, so that a mismatch changes
  // nothing.
  const Places& p = places_[slot];
  const Bucket& sbucket = shiritori_[sb->second];
  const Bucket& hbucket = haiku_[hb];
  // A slot that holds no word has kNowhere as its places, which is past the end of any bucket, so
  // the size test catches it before kids is read.
  if (p.shiritori >= sbucket.kids.size() || sbucket.kids[p.shiritori] != slot ||
      p.haiku >= hbucket.kids.size() || hbucket.kids[p.haiku] != slot) {
    return false;
  }
  if (!Take(shiritori_, sb->second, slot, w.noun, &Places::shiritori) ||
      !Take(haiku_, hb, slot, !w.independent, &Places::haiku)) {
    return false;
  }
  // The totals of both groups follow the buckets. A bucket that becomes empty stays in place,
  // because other structures refer to buckets by number.
  Group& chars = groups_[shiritori_group_[sb->second]];
  --chars.all;
  chars.front -= w.noun;
  Group& group = groups_[haiku_group_[hb]];
  --group.all;
  group.front -= !w.independent;
  --words_;
  return true;
}

std::size_t WordIndex::MemoryBytes() const {
  // Vectors count by capacity, since spare room is held too; the map entries are charged a fixed
  // estimate each, so the result is approximate.
  std::size_t bytes = places_.capacity() * sizeof(Places) +
                      shiritori_of_.size() * 32 +
                      (shiritori_group_.capacity() + haiku_group_.capacity()) *
                          sizeof(std::uint32_t);
  for (const auto* buckets : {&shiritori_, &haiku_}) {
    bytes += buckets->capacity() * sizeof(Bucket);
    for (const Bucket& bucket : *buckets) {
      bytes += bucket.kids.capacity() * sizeof(Slot);
    }
  }
  // The maps hold a few thousand small nodes at most; count them roughly.
  for (const auto& [head, chars] : by_head_) {
    bytes += sizeof(head) + head.capacity() + chars.size() * 48;
  }
  bytes += by_chars_.size() * 48;
  for (const Group& group : groups_) {
    bytes += sizeof(group) + group.buckets.capacity() * sizeof(std::uint32_t);
  }
  for (const auto& [sounds, seasons] : by_sounds_) {
    bytes += 96 + seasons.named.size() * 64 + sizeof(seasons);
  }
  return bytes;
}

// Bucket numbers, slots and places are unaffected, so the index can go on being used and changed
// afterwards. shrink_to_fit is a request that the library may decline.
void WordIndex::Compact() {
  places_.shrink_to_fit();
  for (auto* buckets : {&shiritori_, &haiku_}) {
    buckets->shrink_to_fit();
    for (Bucket& bucket : *buckets) bucket.kids.shrink_to_fit();
  }
}

std::unique_ptr<WordIndex> WordIndex::Join(
    std::vector<std::unique_ptr<WordIndex>> parts) {
  // Parts without words are dropped first, as their base_ may still be -1 and would upset the
  // order check and the joined base.
  std::erase_if(parts, [](const auto& p) { return !p || p->words_ == 0; });
  auto joined = std::make_unique<WordIndex>();
  if (parts.empty()) return joined;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const WordIndex& before = *parts[i - 1];
    // Compares with the end of the earlier part's slot range. A part with base 1 and 100 places
    // needs the next base to be 101 or more.
    if (parts[i]->base_ <
        before.base_ + static_cast<Kid>(before.places_.size())) {
      return nullptr;
    }
  }
  const WordIndex& last = *parts.back();
  joined->base_ = parts.front()->base_;
  const Kid span =
      last.base_ + static_cast<Kid>(last.places_.size()) - joined->base_;
  if (span >= kNowhere) return nullptr;
  joined->places_.resize(static_cast<std::size_t>(span));

  // Every part's buckets under the joined bucket of the same key, in the
  // parts' order, so that the kids of a bucket keep their rising order.
  std::vector<std::vector<Source>> shiritori, haiku;
  // Gathers sources under the joined bucket's number. They point into buckets owned by parts,
  // which lives until Join returns.
  auto add = [](std::vector<std::vector<Source>>& sources, std::uint32_t b,
                const Bucket& bucket, Slot shift) {
    if (sources.size() <= b) sources.resize(b + std::size_t{1});
    sources[b].push_back({&bucket, shift});
  };
  for (const auto& part : parts) {
    // Turns a part's slot into a joined one: with bases 1 and 101 the second part's shift is 100,
    // so its slot 5 becomes 105 and still means kid 106.
    const auto shift = static_cast<Slot>(part->base_ - joined->base_);
    for (const auto& [head, by_chars] : part->by_head_) {
      for (const auto& [chars, b] : by_chars) {
        add(shiritori, joined->ShiritoriBucket(head, chars),
            part->shiritori_[b], shift);
      }
    }
    for (const auto& [sounds, seasons] : part->by_sounds_) {
      if (seasons.no_season != kNowhere) {
        add(haiku, joined->HaikuBucket(sounds, std::nullopt),
            part->haiku_[seasons.no_season], shift);
      }
      for (const auto& [season, b] : seasons.named) {
        add(haiku, joined->HaikuBucket(sounds, std::string_view(season)),
            part->haiku_[b], shift);
      }
    }
    joined->words_ += part->words_;
  }
  // Runs only once all parts have been gathered, when every joined bucket and its group exist, so
  // the vectors passed here no longer grow.
  joined->JoinBuckets(joined->shiritori_, shiritori, joined->shiritori_group_,
                      &Places::shiritori);
  joined->JoinBuckets(joined->haiku_, haiku, joined->haiku_group_,
                      &Places::haiku);
  return joined;
}

// Fills buckets that are still empty, together with their places and group totals. Sources [a, b |
// c] and [d | e], with the bar at front, become [a, b, d | c, e] with front 3.
void WordIndex::JoinBuckets(std::vector<Bucket>& buckets,
                            const std::vector<std::vector<Source>>& sources,
                            const std::vector<std::uint32_t>& group_of,
                            std::uint32_t Places::*place) {
  for (std::uint32_t b = 0; b < sources.size(); ++b) {
    Bucket& bucket = buckets[b];
    std::size_t size = 0;
    for (const Source& s : sources[b]) size += s.bucket->kids.size();
    bucket.kids.reserve(size);
    // The kept words of every part in front, then the rest.
    for (const bool front : {true, false}) {
      for (const Source& s : sources[b]) {
        const auto& kids = s.bucket->kids;
        const auto from = front ? kids.begin() : kids.begin() + s.bucket->front;
        const auto to = front ? kids.begin() + s.bucket->front : kids.end();
        for (auto it = from; it != to; ++it) {
          places_[*it + s.shift].*place =
              static_cast<std::uint32_t>(bucket.kids.size());
          bucket.kids.push_back(*it + s.shift);
        }
        // Added in the first pass only, so each source's front counts once.
        if (front) bucket.front += s.bucket->front;
      }
    }
    // Several buckets can share a group, so the totals accumulate over the loop.
    Group& group = groups_[group_of[b]];
    group.all += static_cast<std::int64_t>(bucket.kids.size());
    group.front += bucket.front;
  }
}

// k counts from 0, and anything outside the chosen part gives nullopt. Because kept words lie in
// front, the same k serves as the array index with or without the filter.
std::optional<Kid> WordIndex::Pick(const Bucket& bucket, bool front_only,
                                   std::int64_t k) const {
  const std::int64_t n =
      front_only ? bucket.front : static_cast<std::int64_t>(bucket.kids.size());
  if (k < 0 || k >= n) return std::nullopt;
  return KidOf(bucket.kids[static_cast<std::size_t>(k)]);
}

std::int64_t WordIndex::CountShiritori(const ShiritoriFilter& filter) const {
  if (filter.min_chars > filter.max_chars) return 0;
  std::int64_t n = 0;
  if (!filter.head) {
    // Without a head, one group total per length is enough, so the cost does not depend on how
    // many heads there are.
    for (auto it = by_chars_.lower_bound(filter.min_chars);
         it != by_chars_.end() && it->first <= filter.max_chars; ++it) {
      const Group& group = groups_[it->second];
      n += filter.noun_only ? group.front : group.all;
    }
    return n;
  }
  auto heads = by_head_.find(*filter.head);
  if (heads == by_head_.end()) return 0;
  for (auto it = heads->second.lower_bound(filter.min_chars);
       it != heads->second.end() && it->first <= filter.max_chars; ++it) {
    const Bucket& bucket = shiritori_[it->second];
    n += filter.noun_only ? bucket.front
                          : static_cast<std::int64_t>(bucket.kids.size());
  }
  return n;
}

// Skips whole groups, then whole buckets, lowering k by each size passed. With group sizes 5 and 4
// and k = 7, the first group leaves k = 2; if the second group's buckets hold 1 and 3, the first
// leaves k = 1, which is picked from the other.
std::optional<Kid> WordIndex::ShiritoriAt(const ShiritoriFilter& filter,
                                          std::int64_t k) const {
  if (k < 0 || filter.min_chars > filter.max_chars) return std::nullopt;
  auto size = [&](const Bucket& bucket) {
    return filter.noun_only ? static_cast<std::int64_t>(bucket.front)
                            : static_cast<std::int64_t>(bucket.kids.size());
  };
  if (!filter.head) {
    for (auto it = by_chars_.lower_bound(filter.min_chars);
         it != by_chars_.end() && it->first <= filter.max_chars; ++it) {
      const Group& group = groups_[it->second];
      const std::int64_t n = filter.noun_only ? group.front : group.all;
      if (k >= n) {
        k -= n;
        continue;
      }
      for (std::uint32_t b : group.buckets) {
        const std::int64_t m = size(shiritori_[b]);
        if (k < m) return Pick(shiritori_[b], filter.noun_only, k);
        k -= m;
      }
      // Reached only if a group's total disagrees with the sum of its buckets.
      return std::nullopt;
    }
    return std::nullopt;
  }
  auto heads = by_head_.find(*filter.head);
  if (heads == by_head_.end()) return std::nullopt;
  for (auto it = heads->second.lower_bound(filter.min_chars);
       it != heads->second.end() && it->first <= filter.max_chars; ++it) {
    const Bucket& bucket = shiritori_[it->second];
    const std::int64_t m = size(bucket);
    if (k < m) return Pick(bucket, filter.noun_only, k);
    k -= m;
  }
  return std::nullopt;
}

// A named season or none is a single bucket, while ignoring the season reads the group's total.
// Unknown sounds or an unknown season count as 0.
std::int64_t WordIndex::CountHaiku(const HaikuFilter& filter) const {
  auto it = by_sounds_.find(filter.sounds);
  if (it == by_sounds_.end()) return 0;
  const Seasons& seasons = it->second;
  if (filter.season_choice == kIgnoreSeason) {
    const Group& group = groups_[seasons.group];
    return filter.after_particle ? group.front : group.all;
  }
  std::uint32_t b = seasons.no_season;
  if (filter.season_choice != kNoSeason) {
    auto named = seasons.named.find(filter.season_choice);
    b = named == seasons.named.end() ? kNowhere : named->second;
  }
  if (b == kNowhere) return 0;
  const Bucket& bucket = haiku_[b];
  return filter.after_particle ? bucket.front
                               : static_cast<std::int64_t>(bucket.kids.size());
}

// Follows the cases of CountHaiku. Only when the season is ignored does it walk several buckets,
// lowering k by each one's size; otherwise Pick checks k against the one bucket.
std::optional<Kid> WordIndex::HaikuAt(const HaikuFilter& filter,
                                      std::int64_t k) const {
  auto it = by_sounds_.find(filter.sounds);
  if (it == by_sounds_.end() || k < 0) return std::nullopt;
  const Seasons& seasons = it->second;
  if (filter.season_choice == kIgnoreSeason) {
    for (std::uint32_t b : groups_[seasons.group].buckets) {
      const Bucket& bucket = haiku_[b];
      const std::int64_t m =
          filter.after_particle ? bucket.front
                                : static_cast<std::int64_t>(bucket.kids.size());
      if (k < m) return Pick(bucket, filter.after_particle, k);
      k -= m;
    }
    return std::nullopt;
  }
  std::uint32_t b = seasons.no_season;
  if (filter.season_choice != kNoSeason) {
    auto named = seasons.named.find(filter.season_choice);
    b = named == seasons.named.end() ? kNowhere : named->second;
  }
  if (b == kNowhere) return std::nullopt;
  return Pick(haiku_[b], filter.after_particle, k);
}

}  // namespace wadorimina::store
