// The store's draw index against SQLite's own answer to the same draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "store/store.h"

namespace wadorimina::testing {

std::vector<store::Kid> Sorted(std::vector<store::Kid> kids);

// Every kid a draw can reach, from position 0 to the count (none beyond),
// sorted.
template <typename Count, typename At>
std::vector<store::Kid> EveryDraw(Count count, At at) {
  std::vector<store::Kid> kids;
  const std::int64_t n = count();
  for (std::int64_t k = 0; k < n; ++k) kids.push_back(*at(k));
  EXPECT_FALSE(at(n));
  return Sorted(kids);
}

std::vector<store::Kid> ByIndex(store::Store& s,
                                const store::ShiritoriFilter& f);
std::vector<store::Kid> ByIndex(store::Store& s, const store::HaikuFilter& f);

// Over a grid of heads, lengths, sound counts and season words; when names
// the moment in the failure messages.
void ExpectIndexAgreesWithSql(store::Store& s, const char* when);
// The draw by kids over the same grid: the rows it can reach are the rows
// SQLite selects.
void ExpectKidDrawsAgreeWithSql(store::Store& s);

// The draw of each named season word of the grid through the file's
// SeasonWord index: one pick, of the number of rows SQLite selects, and each
// pick a different one of those rows.
void ExpectSeasonDrawsAgreeWithSql(store::Store& s, const char* when);

}  // namespace wadorimina::testing
