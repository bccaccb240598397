// The draw index of one connection (word_index.h) and how it is kept: built
// from a snapshot by threads of its own while the file opens, the
// connection's writes queued during the build and replayed after it, the
// draw by kids while the build runs, and a fresh build when another program
// changed the file; and the SQLite index of the season words that serves
// rare draws meanwhile. Only the store's thread calls it (DESIGN.md).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"
#include "store/word_index.h"

namespace SQLite {
class Database;
}

namespace wadorimina::store {

class StatementCache;

class DrawIndex {
 public:
  DrawIndex(std::string path, SQLite::Database& db, StatementCache& statements);
  ~DrawIndex();  // stops a build under way
  DrawIndex(const DrawIndex&) = delete;
  DrawIndex& operator=(const DrawIndex&) = delete;

  void set_kids_per_build_part(Kid kids) { kids_per_build_part_ = kids; }

  // The index as the connection sees the file now: a build under way is
  // waited for, one out of date is built afresh. Throws SQLite::Exception
  // when the table cannot be read.
  WordIndex& Current();
  // Builds the index from a snapshot on connections of their own, off the
  // caller's thread, so that opening a large file does not wait for it.
  void StartBuild();
  // Waits for a build under way and takes its index, with the writes made
  // meanwhile.
  void FinishBuild();
  // Drops the index (and stops a build): the next draw builds it afresh.
  void Forget();
  // Only a build shared among threads takes long enough to draw by kids.
  bool BuildingInParts() const;

  // The connection's writes: into the index, or into the queue of a build
  // under way. An index that cannot take one is forgotten.
  void Add(Kid kid, std::string_view reading, int chars, int sounds,
           std::optional<std::string_view> part_of_speech,
           std::optional<std::string_view> season_word);
  void Remove(const WordRow& row);
  // Whether writes are followed at all (an index, or a build's queue).
  bool following() const { return index_ || build_; }
  bool building() const { return build_ != nullptr; }

  // What a transaction of many writes puts back when it rolls back: the
  // index as it stood when it is taken (for a table about to be emptied),
  // or the length of a build's queue. An index that stays in use is not
  // copied, which would double its memory for every read: a rollback
  // builds it afresh instead.
  struct Saved {
    std::unique_ptr<WordIndex> index;
    std::int64_t data_version = -1;
    std::optional<std::size_t> queued;
  };
  Saved Save(bool take);
  void Restore(Saved saved);
  // The index of a table just emptied.
  void StartEmpty();

  // One row drawn by its kid, with every kid of the table's range equally
  // likely, and kept when keeps says so; nullopt when a few thousand tries
  // kept none.
  std::optional<Kid> DrawByKid(
      const std::function<bool(const IndexedWord&)>& keeps,
      const std::function<std::int64_t(std::int64_t)>& pick);

  // A named season word is carried by too few words to be found by kids,
  // but they are all in the file's SeasonWord index (data/schema.sql): a
  // draw of one there is one count and one pick of it, with no wait for
  // the build. False for a file made before that index.
  bool HasSeasonIndex();
  static bool NamesSeasonWord(const HaikuFilter& filter);
  // nullopt when no row is kept. Throws SQLite::Exception when the table
  // cannot be read.
  std::optional<Kid> DrawSeasonWord(
      const HaikuFilter& filter,
      const std::function<std::int64_t(std::int64_t)>& pick);
  // Gives a file made before it the SeasonWord index; false when the file
  // cannot take it now (its draws then go as before). Only for a file known
  // to be sound: it writes.
  bool AddSeasonIndex();

  // Moves only when another connection commits.
  std::int64_t DataVersion();

 private:
  struct Build;
  void StopBuild();

  std::string path_;
  SQLite::Database& db_;
  StatementCache& statements_;
  Kid kids_per_build_part_ = kKidsPerBuildPart;
  std::unique_ptr<WordIndex> index_;
  std::int64_t index_data_version_ = -1;
  std::unique_ptr<Build> build_;
};

}  // namespace wadorimina::store
