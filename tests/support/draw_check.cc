/*
 * Compares the words that the store's draws can reach with the rows SQL selects for the same
 * filter. ForEachFilter walks a grid of filters and hands each one to a shiritori or a haiku
 * callback. The callback collects the kids of one kind of draw and compares them, sorted, with the
 * SQL answer. Draws by index go through positions, while draws by kids and by season index are
 * steered by a scripted pick in place of a random one. StoreTestAccess opens the way to the
 * store's database and to the draws under test.
 */
#include "support/draw_check.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "store/store_test_access.h"

namespace wadorimina::testing {

using store::HaikuFilter;
using store::Kid;
using store::ShiritoriFilter;

// Sorting keeps duplicates, so a draw that reaches the same kid from two positions gives a list
// that differs from the SQL rows.
std::vector<Kid> Sorted(std::vector<Kid> kids) {
  std::sort(kids.begin(), kids.end());
  return kids;
}

std::vector<Kid> ByIndex(store::Store& s, const ShiritoriFilter& f) {
  return EveryDraw([&] { return s.CountShiritoriWords(f); },
                   [&](std::int64_t k) { return s.ShiritoriWordAt(f, k); });
}

std::vector<Kid> ByIndex(store::Store& s, const HaikuFilter& f) {
  return EveryDraw([&] { return s.CountHaikuWords(f); },
                   [&](std::int64_t k) { return s.HaikuWordAt(f, k); });
}

namespace {

// A grid of heads, lengths, sound counts and season words; each filter with
// its description for the failure messages.
template <typename Shiritori, typename Haiku>
void ForEachFilter(Shiritori shiritori, Haiku haiku) {
  // The head ' and the season word it's would break a statement that pasted them in unescaped.
  for (const char* head : {"", "い", "ね", "こ", "'", "ん"}) {
    for (auto [lo, hi] : {std::pair{0, 30000}, {2, 2}, {3, 3}, {2, 4}}) {
      for (bool nouns : {false, true}) {
        ShiritoriFilter f;
        // The empty head leaves the filter's head at its default, so the grid also covers a filter
        // with no head set.
        if (*head) f.head = head;
        f.min_chars = lo;
        f.max_chars = hi;
        f.noun_only = nouns;
        shiritori(f, std::string(" head=") + head + " " + std::to_string(lo) +
                         ".." + std::to_string(hi) +
                         " nouns=" + std::to_string(nouns));
      }
    }
  }
  for (int sounds : {1, 2, 3, 4}) {
    for (const char* season : {"(無視)", "(なし)", "春", "it's", ""}) {
      for (bool particle : {false, true}) {
        haiku(HaikuFilter{sounds, season, particle},
              " sounds=" + std::to_string(sounds) + " season=" + season +
                  " particle=" + std::to_string(particle));
      }
    }
  }
}

// Every kid a draw by kids reaches when its first pick is each number of
// the range in turn, and the picks after it count up from there.
template <typename Draw>
std::vector<Kid> EveryKidDraw(store::Store& s, Draw draw) {
  // Aggregates without GROUP BY give one row even for an empty table. Both columns are then NULL
  // and read as 0, so the span is 1 and the draw is still tried once.
  SQLite::Statement ends(store::StoreTestAccess::Database(s),
                         "SELECT min(kid), max(kid) FROM Ｔ言葉");
  ends.executeStep();
  // The number of kids from the lowest to the highest, gaps included: kids 3 to 7 give 7 - 3 + 1 =
  // 5, so the first picks are 0 to 4.
  const std::int64_t span =
      ends.getColumn(1).getInt64() - ends.getColumn(0).getInt64() + 1;
  std::set<Kid> kids;
  for (std::int64_t first = 0; first < span; ++first) {
    std::int64_t next = first;
    // The remainder keeps each pick within 0 to n - 1, and counting up lets a draw that picks
    // again move on to another number. Starting from 4 with n = 5, the picks are 4, 0, 1.
    const store::Store::Pick pick = [&](std::int64_t n) { return next++ % n; };
    if (const std::optional<Kid> kid = draw(pick)) kids.insert(*kid);
  }
  // Different first picks may end at the same kid, so a set drops the repeats; its order is
  // already the one Sorted gives.
  return {kids.begin(), kids.end()};
}

}  // namespace

void ExpectIndexAgreesWithSql(store::Store& s, const char* when) {
  ForEachFilter(
      [&](const ShiritoriFilter& f, const std::string& what) {
        // The left side also checks, inside EveryDraw, that the position just past the count draws
        // nothing.
        EXPECT_EQ(ByIndex(s, f), Sorted(s.ShiritoriWordsBySql(f)))
            << when << what;
      },
      [&](const HaikuFilter& f, const std::string& what) {
        EXPECT_EQ(ByIndex(s, f),
                  Sorted(store::StoreTestAccess::HaikuWordsBySql(s, f)))
            << when << what;
      });
}

void ExpectKidDrawsAgreeWithSql(store::Store& s) {
  ForEachFilter(
      [&](const ShiritoriFilter& f, const std::string& what) {
        EXPECT_EQ(
            EveryKidDraw(s,
                         [&](const store::Store::Pick& pick) {
                           return store::StoreTestAccess::ShiritoriWordByKids(
                               s, f, pick);
                         }),
            Sorted(s.ShiritoriWordsBySql(f)))
            << what;
      },
      [&](const HaikuFilter& f, const std::string& what) {
        EXPECT_EQ(EveryKidDraw(s,
                               [&](const store::Store::Pick& pick) {
                                 return store::StoreTestAccess::HaikuWordByKids(
                                     s, f, pick);
                               }),
                  Sorted(store::StoreTestAccess::HaikuWordsBySql(s, f)))
            << what;
      });
}

// The shiritori half of the grid gets an empty callback, since those filters have no season word.
void ExpectSeasonDrawsAgreeWithSql(store::Store& s, const char* when) {
  ForEachFilter([](const ShiritoriFilter&, const std::string&) {},
                [&](const HaikuFilter& f, const std::string& what) {
                  // These two choices name no season word, so there is no entry of the season
                  // index to look up.
                  if (f.season_choice == store::kIgnoreSeason ||
                      f.season_choice == store::kNoSeason) {
                    return;
                  }
                  const std::vector<Kid> want =
                      Sorted(store::StoreTestAccess::HaikuWordsBySql(s, f));
                  const auto n = static_cast<std::int64_t>(want.size());
                  std::vector<Kid> got;
                  // With no row there is nothing to pick from: one try, no
                  // pick.
                  for (std::int64_t k = 0; k < std::max<std::int64_t>(n, 1);
                       ++k) {
                    // Records the range of each pick the draw asks for, so that a second pick, or
                    // one over a wrong number of rows, shows up below.
                    std::vector<std::int64_t> asked;
                    const std::optional<Kid> kid =
                        store::StoreTestAccess::HaikuWordBySeasonIndex(
                            s, f, [&](std::int64_t m) {
                              asked.push_back(m);
                              // Answers k whatever the range; k stays below n, so it is a valid
                              // pick when the draw asks for n as expected.
                              return k;
                            });
                    if (kid) got.push_back(*kid);
                    EXPECT_EQ(asked, n ? std::vector<std::int64_t>{n}
                                       : std::vector<std::int64_t>{})
                        << when << what << " k=" << k;
                  }
                  // With 3 matching rows, k runs over 0, 1 and 2. The list keeps repeats, so it
                  // equals the SQL rows only if each pick gave a different one.
                  EXPECT_EQ(Sorted(got), want) << when << what;
                });
}

}  // namespace wadorimina::testing
