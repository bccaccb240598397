#include "support/draw_check.h"

#include <algorithm>
#include <utility>

namespace wadorimina::testing {

using store::HaikuFilter;
using store::Kid;
using store::ShiritoriFilter;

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

void ExpectIndexAgreesWithSql(store::Store& s, const char* when) {
  for (const char* head : {"", "い", "ね", "こ", "'", "ん"}) {
    for (auto [lo, hi] : {std::pair{0, 30000}, {2, 2}, {3, 3}, {2, 4}}) {
      for (bool nouns : {false, true}) {
        ShiritoriFilter f;
        if (*head) f.head = head;
        f.min_chars = lo;
        f.max_chars = hi;
        f.noun_only = nouns;
        EXPECT_EQ(ByIndex(s, f), Sorted(s.ShiritoriWordsBySql(f)))
            << when << " head=" << head << " " << lo << ".." << hi
            << " nouns=" << nouns;
      }
    }
  }
  for (int sounds : {1, 2, 3, 4}) {
    for (const char* season : {"(無視)", "(なし)", "春", "it's", ""}) {
      for (bool particle : {false, true}) {
        HaikuFilter f{sounds, season, particle};
        EXPECT_EQ(ByIndex(s, f), Sorted(s.HaikuWordsBySql(f)))
            << when << " sounds=" << sounds << " season=" << season
            << " particle=" << particle;
      }
    }
  }
}

}  // namespace wadorimina::testing
