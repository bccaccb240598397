/*
 * Reaches through a Store into its shared state, so that one filter can be answered by a chosen
 * route: by kids, through the season words' index or by SQL. The kid draws test rows with Keeps,
 * while HaikuWordsBySql spells the filter out again in SQL, so a change to the haiku rule has to
 * be made in both. The calls act on the live store: dropping the index here changes how its next
 * draw works.
 */
#include "store/store_test_access.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <string>

#include "store/damage_check.h"
#include "store/store_internal.h"
#include "store/word_index.h"

namespace wadorimina::store {

SQLite::Database& StoreTestAccess::Database(Store& store) {
  return *store.shared().db;
}

std::optional<Kid> StoreTestAccess::ShiritoriWordByKids(
    Store& store, const ShiritoriFilter& filter, const Store::Pick& pick) {
  return store.shared().index.DrawByKid(
      [&](const IndexedWord& w) { return Keeps(filter, w); }, pick);
}

std::optional<Kid> StoreTestAccess::HaikuWordByKids(Store& store,
                                                    const HaikuFilter& filter,
                                                    const Store::Pick& pick) {
  return store.shared().index.DrawByKid(
      [&](const IndexedWord& w) { return Keeps(filter, w); }, pick);
}

std::optional<Kid> StoreTestAccess::HaikuWordBySeasonIndex(
    Store& store, const HaikuFilter& filter, const Store::Pick& pick) {
  // DrawHaikuWord comes this way only after checking that the filter names a season word and that
  // the file has the index; a caller here sees to both.
  return store.shared().index.DrawSeasonWord(filter, pick);
}

std::vector<Kid> StoreTestAccess::HaikuWordsBySql(Store& store,
                                                  const HaikuFilter& filter) {
  // ?1 sounds, ?2 the named season word.
  std::string sql = "SELECT kid FROM Ｔ言葉 WHERE 発音数 = ?1";
  const bool named = filter.season_choice != kNoSeason &&
                     filter.season_choice != kIgnoreSeason;
  // Three cases: kNoSeason wants rows without a season word, kIgnoreSeason adds no condition, and
  // any other value is itself the word to match.
  if (filter.season_choice == kNoSeason) {
    sql += " AND 季語 IS NULL";
  } else if (named) {
    sql += " AND 季語 = ?2";
  }
  // In SQL, NULL <> '独立語' is NULL and not true, so rows without 品詞 need the second half to be
  // kept.
  if (filter.after_particle) sql += " AND (品詞 <> '独立語' OR 品詞 IS NULL)";
  CachedStatement q(store, sql);
  q->bind(1, filter.sounds);
  if (named) q->bind(2, filter.season_choice);
  std::vector<Kid> kids;
  while (q->executeStep()) kids.push_back(q->getColumn(0).getInt64());
  return kids;
}

std::size_t StoreTestAccess::IndexMemoryBytes(Store& store) {
  return store.shared().index.Current().MemoryBytes();
}

void StoreTestAccess::ForgetIndex(Store& store) {
  store.shared().index.Forget();
}

bool StoreTestAccess::HasDrawIndex(Store& store) {
  return store.shared().index.following();
}

StoreTestAccess::DamageCheckGate::DamageCheckGate() { CloseDamageCheckGate(); }

void StoreTestAccess::DamageCheckGate::Open() { OpenDamageCheckGate(); }

}  // namespace wadorimina::store
