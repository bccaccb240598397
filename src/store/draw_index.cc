#include "store/draw_index.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "store/background.h"
#include "store/schema.h"
#include "store/statements.h"

namespace wadorimina::store {
namespace {

constexpr const char* kIndexScanSql =
    "SELECT kid, 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉";
constexpr const char* kIndexRangeSql =
    "SELECT kid, 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉 "
    "WHERE kid BETWEEN ?1 AND ?2";

// One pass over the word table (or the kids of a range). nullptr when stop
// was raised meanwhile; throws when the table could not be read, or the
// index could not take a row.
std::unique_ptr<WordIndex> ScanWordIndex(
    SQLite::Database& db, const std::atomic<bool>& stop,
    const std::optional<std::pair<Kid, Kid>>& kids = std::nullopt) {
  SQLite::Statement q(db, kids ? kIndexRangeSql : kIndexScanSql);
  if (kids) {
    q.bind(1, static_cast<std::int64_t>(kids->first));
    q.bind(2, static_cast<std::int64_t>(kids->second));
  }
  auto index = std::make_unique<WordIndex>();
  std::int64_t rows = 0;
  int step = q.tryExecuteStep();
  if (step == SQLITE_ROW) {
    // A column reads the statement's current row: made once, not per row.
    const SQLite::Column kid = q.getColumn(0), reading = q.getColumn(1),
                         chars = q.getColumn(2), sounds = q.getColumn(3),
                         part_of_speech = q.getColumn(4),
                         season_word = q.getColumn(5);
    do {
      if ((++rows & 0xFFF) == 0 && stop.load(std::memory_order_relaxed)) {
        return nullptr;
      }
      index->Add(MakeIndexedWord(kid.getInt64(), TextAt(reading).value_or(""),
                                 chars.getInt(), sounds.getInt(),
                                 TextAt(part_of_speech), TextAt(season_word)));
    } while ((step = q.tryExecuteStep()) == SQLITE_ROW);
  }
  if (step != SQLITE_DONE) throw SQLite::Exception(db.getHandle(), step);
  index->Compact();
  return index;
}

constexpr unsigned kMaxBuildParts = 8;

std::unique_ptr<SQLite::Database> SnapshotReader(const std::string& path) {
  auto reader = std::make_unique<SQLite::Database>(
      path, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX, kBusyTimeoutMs);
  // One thread at a time uses it (this one, then the build's), so it goes
  // without SQLite's lock around every call, a quarter of the build.
  reader->exec("BEGIN");
  reader->execAndGet("SELECT count(*) FROM sqlite_master");
  return reader;
}

// The kids each part reads, from the first reader's snapshot; one part
// (the whole table) for a small one.
std::vector<std::optional<std::pair<Kid, Kid>>> BuildRanges(
    SQLite::Database& reader, Kid kids_per_part) {
  // Each alone, so that SQLite answers it from the end of the table.
  SQLite::Statement q(reader,
                      "SELECT (SELECT min(kid) FROM Ｔ言葉), "
                      "(SELECT max(kid) FROM Ｔ言葉)");
  q.executeStep();
  const unsigned threads =
      std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBuildParts);
  if (q.getColumn(0).isNull() || threads == 1) return {std::nullopt};
  const Kid low = q.getColumn(0).getInt64();
  const Kid high = q.getColumn(1).getInt64();
  const Kid span = high - low + 1;
  const Kid parts =
      std::clamp<Kid>(span / kids_per_part, 1, static_cast<Kid>(threads));
  if (parts == 1) return {std::nullopt};
  std::vector<std::optional<std::pair<Kid, Kid>>> ranges;
  for (Kid i = 0; i < parts; ++i) {
    const Kid from = low + span * i / parts;
    const Kid to = i + 1 == parts ? high : low + span * (i + 1) / parts - 1;
    ranges.push_back(std::pair(from, to));
  }
  return ranges;
}

// Tries before a draw by kids gives up and waits for the index: a filter
// that keeps one row in 100 has missed that often once in 10^17 draws.
constexpr int kKidDrawTries = 4000;

}  // namespace

// A build in progress: its connections hold one snapshot that the index is
// made from, a range of kids each; writes of the store's connection after
// it wait in ops. Until work is done its threads own parts, result and the
// readers; ops is the store's thread's.
struct DrawIndex::Build {
  struct Op {
    bool add;
    WordRow row;
  };
  struct Part {
    std::unique_ptr<SQLite::Database> reader;
    std::optional<std::pair<Kid, Kid>> kids;  // all when unset
    std::unique_ptr<WordIndex> result;
  };
  std::vector<Part> parts;
  std::int64_t data_version = -1;
  std::atomic<bool> stop{false};
  std::unique_ptr<WordIndex> result;
  std::vector<Op> ops;
  // Last, so that it is waited for before the rest goes.
  Background work;

  // On the build's thread: the parts on threads of their own, then joined.
  void Run() {
    auto scan = [this](Part& part) {
      try {
        part.result = ScanWordIndex(*part.reader, stop, part.kids);
      } catch (...) {
        part.result.reset();
      }
    };
    {
      std::vector<Background> others;
      others.reserve(parts.size());
      for (std::size_t i = 1; i < parts.size(); ++i) {
        others.emplace_back([&scan, &part = parts[i]] { scan(part); },
                            Turn::kLast);
      }
      scan(parts.front());
    }
    if (parts.size() == 1) {
      result = std::move(parts.front().result);
      return;
    }
    std::vector<std::unique_ptr<WordIndex>> made;
    for (Part& part : parts) made.push_back(std::move(part.result));
    if (std::all_of(made.begin(), made.end(),
                    [](const auto& p) { return p != nullptr; })) {
      result = WordIndex::Join(std::move(made));
    }
  }
};

DrawIndex::DrawIndex(std::string path, SQLite::Database& db,
                     StatementCache& statements)
    : path_(std::move(path)), db_(db), statements_(statements) {}

DrawIndex::~DrawIndex() { StopBuild(); }

void DrawIndex::Forget() {
  StopBuild();
  index_.reset();
  index_data_version_ = -1;
}

// Views, so that a bulk write copies the texts only for a build's queue.
void DrawIndex::Add(Kid kid, std::string_view reading, int chars, int sounds,
                    std::optional<std::string_view> part_of_speech,
                    std::optional<std::string_view> season_word) {
  if (index_) {
    if (!index_->Add(MakeIndexedWord(kid, reading, chars, sounds,
                                     part_of_speech, season_word))) {
      Forget();
    }
  } else if (build_) {
    build_->ops.push_back(
        {true, WordRow{kid, "", std::string(reading), Text(part_of_speech),
                       Text(season_word), chars, sounds}});
  }
}

void DrawIndex::Remove(const WordRow& row) {
  if (index_) {
    if (!index_->Remove(MakeIndexedWord(row.kid, row.reading, row.chars,
                                        row.sounds, row.part_of_speech,
                                        row.season_word))) {
      Forget();
    }
  } else if (build_) {
    build_->ops.push_back({false, row});
  }
}

void DrawIndex::StartBuild() {
  std::unique_ptr<Build> build;
  try {
    build = std::make_unique<Build>();
    // The snapshots are taken here, on this thread, so that every later
    // write of this connection is one they lack. Another program's commit
    // between them would split them: then one reader does it all.
    const std::int64_t version = DataVersion();
    build->parts.push_back({SnapshotReader(path_), std::nullopt, nullptr});
    const auto ranges =
        BuildRanges(*build->parts.front().reader, kids_per_build_part_);
    build->parts.front().kids = ranges.front();
    for (std::size_t i = 1; i < ranges.size(); ++i) {
      build->parts.push_back({SnapshotReader(path_), ranges[i], nullptr});
    }
    if (DataVersion() != version) {
      build->parts.resize(1);
      build->parts.front().kids.reset();
    }
    build->data_version = DataVersion();
    Build* b = build.get();
    // Nobody waits for it yet: the screens being shown and the damage check
    // go first.
    build->work = Background([b] { b->Run(); }, Turn::kLast);
  } catch (const std::exception&) {
    return;  // the file, or memory: the first draw builds it instead
  }
  build_ = std::move(build);
}

void DrawIndex::StopBuild() {
  if (!build_) return;
  build_->stop = true;
  build_->work.Wait();
  build_.reset();
}

void DrawIndex::FinishBuild() {
  if (!build_) return;
  const bool made = !build_->work.Wait();
  std::unique_ptr<Build> build = std::move(build_);
  if (!made || !build->result) return;
  // Taken only once every queued write is in it: a replay cut short (by
  // memory, say) leaves no index, and the next draw builds one.
  std::unique_ptr<WordIndex> index = std::move(build->result);
  for (const Build::Op& op : build->ops) {
    const WordRow& r = op.row;
    const IndexedWord w = MakeIndexedWord(r.kid, r.reading, r.chars, r.sounds,
                                          r.part_of_speech, r.season_word);
    if (!(op.add ? index->Add(w) : index->Remove(w))) return;
  }
  index_ = std::move(index);
  index_data_version_ = build->data_version;
}

bool DrawIndex::BuildingInParts() const {
  return build_ && build_->parts.size() > 1 && !build_->work.done();
}

WordIndex& DrawIndex::Current() {
  FinishBuild();
  // This connection's own writes keep the index up to date as they go.
  if (index_ && DataVersion() == index_data_version_) return *index_;
  // Outside a transaction this connection sees the file as committed, which
  // the build's snapshots see too: its threads can make it afresh.
  if (sqlite3_get_autocommit(db_.getHandle())) {
    index_.reset();
    StartBuild();
    FinishBuild();
    if (index_ && DataVersion() == index_data_version_) return *index_;
  }
  const std::int64_t version = DataVersion();
  const std::atomic<bool> never{false};
  index_.reset();
  index_data_version_ = -1;
  index_ = ScanWordIndex(db_, never);
  index_data_version_ = version;
  return *index_;
}

DrawIndex::Saved DrawIndex::Save(bool take) {
  Saved saved;
  if (index_ && take) {
    saved.data_version = index_data_version_;
    saved.index = std::move(index_);
  }
  if (build_) saved.queued = build_->ops.size();
  return saved;
}

void DrawIndex::Restore(Saved saved) {
  if (saved.index) {
    StopBuild();
    index_ = std::move(saved.index);
    index_data_version_ = saved.data_version;
  } else if (saved.queued && build_) {
    if (build_->ops.size() > *saved.queued) build_->ops.resize(*saved.queued);
  } else if (index_ || saved.queued) {
    // Nothing to put back: build it afresh from the table as it is again.
    Forget();
    StartBuild();
  }
}

void DrawIndex::StartEmpty() {
  index_ = std::make_unique<WordIndex>();
  index_data_version_ = DataVersion();
}

std::int64_t DrawIndex::DataVersion() {
  CachedStatement q(statements_, "PRAGMA data_version");
  q->executeStep();
  return q->getColumn(0).getInt64();
}

std::optional<Kid> DrawIndex::DrawByKid(
    const std::function<bool(const IndexedWord&)>& keeps,
    const std::function<std::int64_t(std::int64_t)>& pick) {
  CachedStatement ends(statements_,
                       "SELECT (SELECT min(kid) FROM Ｔ言葉), "
                       "(SELECT max(kid) FROM Ｔ言葉)");
  if (!ends->executeStep() || ends->getColumn(0).isNull()) return std::nullopt;
  const Kid low = ends->getColumn(0).getInt64();
  const Kid span = ends->getColumn(1).getInt64() - low + 1;
  // Every row is drawn with the same chance, and kept or drawn again: the
  // kept rows are equally likely, however many kids are missing.
  CachedStatement q(statements_,
                    "SELECT 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉 "
                    "WHERE kid = ?1");
  for (int i = 0; i < kKidDrawTries; ++i) {
    const Kid kid = low + pick(span);
    q->bind(1, static_cast<std::int64_t>(kid));
    const bool found = q->executeStep();
    if (found) {
      const std::string reading = q->getColumn(0).getString();
      const Text part_of_speech = ColumnText(q->getColumn(3));
      const Text season_word = ColumnText(q->getColumn(4));
      if (keeps(MakeIndexedWord(kid, reading, q->getColumn(1).getInt(),
                                q->getColumn(2).getInt(), part_of_speech,
                                season_word))) {
        return kid;
      }
    }
    q->reset();
  }
  return std::nullopt;
}

bool DrawIndex::NamesSeasonWord(const HaikuFilter& filter) {
  return filter.season_choice != kNoSeason &&
         filter.season_choice != kIgnoreSeason;
}

bool DrawIndex::HasSeasonIndex() {
  CachedStatement q(statements_,
                    "SELECT 1 FROM sqlite_master "
                    "WHERE type = 'index' AND name = 'SeasonWord'");
  return q->executeStep();
}

bool DrawIndex::AddSeasonIndex() {
  bool added = false;
  try {
    if (HasSeasonIndex()) return true;
    // Not worth a wait for another program: the next opening tries again.
    db_.setBusyTimeout(0);
    db_.exec(SchemaStatement("CREATE INDEX IF NOT EXISTS \"SeasonWord\""));
    added = true;
  } catch (const SQLite::Exception&) {
    // Busy, full or out of memory for now: the draws go as before.
  }
  db_.setBusyTimeout(kBusyTimeoutMs);
  return added;
}

std::optional<Kid> DrawIndex::DrawSeasonWord(
    const HaikuFilter& filter,
    const std::function<std::int64_t(std::int64_t)>& pick) {
  // ?1 the season word, ?2 the sounds. Both statements walk the same index
  // entries in the same order, so the k-th is the one counted k-th.
  std::string where = " FROM Ｔ言葉 WHERE 季語 = ?1 AND 発音数 = ?2";
  if (filter.after_particle) where += " AND (品詞 <> '独立語' OR 品詞 IS NULL)";
  std::int64_t n = 0;
  {
    CachedStatement count(statements_, "SELECT count(*)" + where);
    count->bind(1, filter.season_choice);
    count->bind(2, filter.sounds);
    count->executeStep();
    n = count->getColumn(0).getInt64();
  }
  if (n == 0) return std::nullopt;
  CachedStatement at(statements_, "SELECT kid" + where + " LIMIT 1 OFFSET ?3");
  at->bind(1, filter.season_choice);
  at->bind(2, filter.sounds);
  at->bind(3, pick(n));
  if (!at->executeStep()) return std::nullopt;
  return at->getColumn(0).getInt64();
}

}  // namespace wadorimina::store
