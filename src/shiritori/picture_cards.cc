#include "shiritori/picture_cards.h"

#include <algorithm>

#include "shiritori/judges.h"
#include "shiritori/tail.h"

namespace wadorimina::shiritori {
namespace {

// Takes one index of pool at random out of it.
std::size_t TakeOne(std::vector<std::size_t>& pool, shell::Random& random) {
  const auto at = static_cast<std::size_t>(
      random.Index(static_cast<std::int64_t>(pool.size())));
  const std::size_t taken = pool[at];
  pool[at] = pool.back();
  pool.pop_back();
  return taken;
}

Card CardOf(const store::Store::PictureWord& w, bool passes) {
  return {w.row.word, w.row.reading, w.picture, passes};
}

}  // namespace

std::vector<Card> DealCards(
    GameStore& words, const std::vector<store::Store::PictureWord>& pictured,
    const std::optional<std::string>& before, bool noun_only,
    shell::Random& random) {
  // Passing, near misses (they follow on but lose), and the rest.
  std::vector<std::size_t> passing, near, other;
  for (std::size_t i = 0; i < pictured.size(); ++i) {
    const store::WordRow& row = pictured[i].row;
    if (noun_only && !IsNoun(row.part_of_speech)) continue;
    const bool follows = !before || FollowsOn(*before, row.reading);
    const bool passes = follows && words.Judge(row.kid) == Fault::kNone;
    (passes ? passing : follows ? near : other).push_back(i);
  }

  std::vector<Card> cards;
  if (!passing.empty()) {
    cards.push_back(CardOf(pictured[TakeOne(passing, random)], true));
  } else {
    const std::optional<std::string> head =
        before ? std::optional(TailOf(*before)) : std::nullopt;
    const std::vector<Kid> hint = words.Hints(head, 1);
    if (!hint.empty()) {
      const ReadWordResult w = words.ReadWord(hint.front());
      cards.push_back({w.word, w.reading, "", true});
    }
  }
  // One near miss at most teaches the rule the others break; the rest do
  // not follow on at all.
  if (!near.empty())
    cards.push_back(CardOf(pictured[TakeOne(near, random)], false));
  while (static_cast<int>(cards.size()) < kCards &&
         !(other.empty() && near.empty())) {
    auto& pool = other.empty() ? near : other;
    cards.push_back(CardOf(pictured[TakeOne(pool, random)], false));
  }
  // Where the passing card lies says nothing.
  for (std::size_t i = cards.size(); i > 1; --i) {
    const auto j =
        static_cast<std::size_t>(random.Index(static_cast<std::int64_t>(i)));
    std::swap(cards[i - 1], cards[j]);
  }
  return cards;
}

}  // namespace wadorimina::shiritori
