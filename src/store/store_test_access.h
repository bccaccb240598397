// What only tests and benchmarks reach: the raw connection, the draws by
// kids and by SQL that the draw index is checked against, and the index's
// size. Nothing under src/ outside the store includes this.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "store/store.h"

namespace SQLite {
class Database;
}

namespace wadorimina::store {

struct StoreTestAccess {
  // The connection itself, for playing another writer or a broken disk.
  static SQLite::Database& Database(Store& store);
  // The draw by kids alone, whatever the index: nullopt when a few
  // thousand tries found no row that the filter keeps.
  static std::optional<Kid> ShiritoriWordByKids(Store& store,
                                                const ShiritoriFilter& filter,
                                                const Store::Pick& pick);
  static std::optional<Kid> HaikuWordByKids(Store& store,
                                            const HaikuFilter& filter,
                                            const Store::Pick& pick);
  // The draw of a named season word through the file's SeasonWord index
  // alone, whatever the draw index.
  static std::optional<Kid> HaikuWordBySeasonIndex(Store& store,
                                                   const HaikuFilter& filter,
                                                   const Store::Pick& pick);
  // The haiku selection asked of SQLite row by row.
  static std::vector<Kid> HaikuWordsBySql(Store& store,
                                          const HaikuFilter& filter);
  // The heap bytes of the draw index, building it if need be; and dropping
  // it, to measure work without it.
  static std::size_t IndexMemoryBytes(Store& store);
  static void ForgetIndex(Store& store);
  // Whether the draw index is there or being built.
  static bool HasDrawIndex(Store& store);

  // While one lives, every damage check (those started before it too) waits
  // before it reads a page: the writes of a large file then meet a check
  // under way. Opened early by Open(), or as it goes.
  class DamageCheckGate {
   public:
    DamageCheckGate();
    ~DamageCheckGate() { Open(); }
    DamageCheckGate(const DamageCheckGate&) = delete;
    DamageCheckGate& operator=(const DamageCheckGate&) = delete;
    void Open();
  };
};

}  // namespace wadorimina::store
