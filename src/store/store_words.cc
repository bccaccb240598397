// Ｔ言葉: single words, the whole table in key order, and the draws with
// the index behind them.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

#include "reading/utf8.h"
#include "store/store.h"
#include "store/store_internal.h"
#include "store/word_index.h"
#include "store/word_text.h"

namespace wadorimina::store {

namespace {

bool Fits(const Text& value, int width) {
  return !value ||
         reading::CharCount(*value) <= static_cast<std::size_t>(width);
}

constexpr const char* kWordColumns =
    "kid, 言葉, 読み, 品詞, 季語, 文字数, 発音数";

WordRow ReadWordRow(SQLite::Statement& q) {
  WordRow row;
  row.kid = q.getColumn(0).getInt64();
  row.word = q.getColumn(1).getString();
  row.reading = q.getColumn(2).getString();
  row.part_of_speech = ColumnText(q.getColumn(3));
  row.season_word = ColumnText(q.getColumn(4));
  row.chars = q.getColumn(5).getInt();
  row.sounds = q.getColumn(6).getInt();
  return row;
}

// The WHERE clause of a shiritori draw; parameters ?1 head, ?2 and ?3 the
// length bounds.
std::string ShiritoriWhere(const ShiritoriFilter& f) {
  std::string sql = " WHERE ";
  if (f.head) sql += "substr(読み, 1, 1) = ?1 AND ";
  sql += "文字数 BETWEEN ?2 AND ?3";
  if (f.noun_only)
    sql += " AND (instr(品詞, '名詞') <> 0 OR instr(品詞, '固有') <> 0)";
  return sql;
}

// ?1 sounds, ?2 the named season word.
std::string HaikuWhere(const HaikuFilter& f) {
  std::string sql = " WHERE 発音数 = ?1";
  if (f.season_choice == "(なし)") {
    sql += " AND 季語 IS NULL";
  } else if (f.season_choice != "(無視)") {
    sql += " AND 季語 = ?2";
  }
  if (f.after_particle) sql += " AND (品詞 <> '独立語' OR 品詞 IS NULL)";
  return sql;
}

constexpr const char* kIndexScanSql =
    "SELECT kid, 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉";
constexpr const char* kIndexRangeSql =
    "SELECT kid, 読み, 文字数, 発音数, 品詞, 季語 FROM Ｔ言葉 "
    "WHERE kid BETWEEN ?1 AND ?2";

// One pass over the word table (or the kids of a range), through the C
// interface: at a million rows the wrapper's per-column objects cost more
// than SQLite's own stepping. nullptr when stop was raised meanwhile or the
// table could not be read.
std::unique_ptr<WordIndex> ScanWordIndex(
    sqlite3* db, const std::atomic<bool>& stop,
    const std::optional<std::pair<Kid, Kid>>& kids = std::nullopt) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, kids ? kIndexRangeSql : kIndexScanSql, -1, &q,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(q);
    return nullptr;
  }
  if (kids) {
    sqlite3_bind_int64(q, 1, kids->first);
    sqlite3_bind_int64(q, 2, kids->second);
  }
  auto index = std::make_unique<WordIndex>();
  std::int64_t rows = 0;
  int step;
  while ((step = sqlite3_step(q)) == SQLITE_ROW) {
    if ((++rows & 0xFFF) == 0 && stop.load(std::memory_order_relaxed)) {
      sqlite3_finalize(q);
      return nullptr;
    }
    index->Add(
        MakeIndexedWord(sqlite3_column_int64(q, 0), TextAt(q, 1).value_or(""),
                        sqlite3_column_int(q, 2), sqlite3_column_int(q, 3),
                        TextAt(q, 4), TextAt(q, 5)));
  }
  sqlite3_finalize(q);
  if (step != SQLITE_DONE) return nullptr;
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

}  // namespace

// --- Ｔ言葉 ---

std::optional<WordRow> Store::FindWord(std::string_view reading,
                                       std::string_view word) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                               " FROM Ｔ言葉 WHERE 読み = ?1 AND 言葉 = ?2");
  q->bind(1, std::string(reading));
  q->bind(2, std::string(word));
  if (!q->executeStep()) return std::nullopt;
  return ReadWordRow(*q);
}

std::optional<WordRow> Store::FindWordByKid(Kid kid) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                               " FROM Ｔ言葉 WHERE kid = ?1");
  q->bind(1, static_cast<std::int64_t>(kid));
  if (!q->executeStep()) return std::nullopt;
  return ReadWordRow(*q);
}

WriteResult Store::PutWord(std::string_view word, std::string_view reading,
                           const Text& part_of_speech, const Text& season_word,
                           int chars, int sounds) {
  if (!Fits(std::string(word), kWordWidth) ||
      !Fits(std::string(reading), kReadingWidth) ||
      !Fits(part_of_speech, kPartOfSpeechWidth) ||
      !Fits(season_word, kSeasonWordWidth)) {
    return WriteResult::kTooLong;
  }
  if (CheckWordText(word, reading, part_of_speech, season_word)) {
    return WriteResult::kUnwritable;
  }
  try {
    AwaitCheck();
    const std::optional<WordRow> old = FindWord(reading, word);
    Kid kid;
    if (old) {
      CachedStatement q(*this,
                        "UPDATE Ｔ言葉 SET 品詞 = ?1, 季語 = ?2, 文字数 = ?3, "
                        "発音数 = ?4 WHERE kid = ?5");
      BindText(*q, 1, part_of_speech);
      BindText(*q, 2, season_word);
      q->bind(3, chars);
      q->bind(4, sounds);
      q->bind(5, static_cast<std::int64_t>(old->kid));
      q->exec();
      kid = old->kid;
    } else {
      CachedStatement q(*this,
                        "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 季語, 文字数, "
                        "発音数) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
      q->bind(1, std::string(word));
      q->bind(2, std::string(reading));
      BindText(*q, 3, part_of_speech);
      BindText(*q, 4, season_word);
      q->bind(5, chars);
      q->bind(6, sounds);
      q->exec();
      kid = db_->getLastInsertRowid();
    }
    if (old) IndexRemove(*old);
    IndexAdd(kid, reading, chars, sounds, part_of_speech, season_word);
    return old ? WriteResult::kChanged : WriteResult::kAdded;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    ForgetIndex();
    return WriteResult::kFailed;
  }
}

bool Store::DeleteWord(std::string_view reading, std::string_view word) {
  try {
    AwaitCheck();
    const std::optional<WordRow> old = FindWord(reading, word);
    if (!old) return false;
    CachedStatement q(*this, "DELETE FROM Ｔ言葉 WHERE kid = ?1");
    q->bind(1, static_cast<std::int64_t>(old->kid));
    q->exec();
    IndexRemove(*old);
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    ForgetIndex();
    return false;
  }
}

bool Store::DeleteAllWords() {
  ForgetIndex();
  try {
    AwaitCheck();
    db_->exec("DELETE FROM Ｔ言葉");
    // An empty table has an empty index; a rollback forgets it again.
    index_ = std::make_unique<WordIndex>();
    index_data_version_ = DataVersion();
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    ForgetIndex();
    return false;
  }
}

std::int64_t Store::CountWords() {
  return db_->execAndGet("SELECT count(*) FROM Ｔ言葉").getInt64();
}

void Store::ForEachWord(const std::function<void(const WordRow&)>& visit) {
  // Not cached: the visitor may call back into the store.
  SQLite::Statement q(*db_, std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 ORDER BY 読み, 言葉");
  while (q.executeStep()) visit(ReadWordRow(q));
}

bool Store::ForEachWordText(const std::function<bool(const WordText&)>& visit) {
  sqlite3* db = db_->getHandle();
  sqlite3_stmt* q = nullptr;
  int step = sqlite3_prepare_v2(
      db, "SELECT 読み, 言葉, 品詞, 季語 FROM Ｔ言葉 ORDER BY 読み, 言葉", -1,
      &q, nullptr);
  // Finalised on every way out, the visitor's exceptions included.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(q,
                                                              sqlite3_finalize);
  if (step != SQLITE_OK) throw SQLite::Exception(db, step);
  while ((step = sqlite3_step(q)) == SQLITE_ROW) {
    if (!visit({TextAt(q, 0).value_or(""), TextAt(q, 1).value_or(""),
                TextAt(q, 2), TextAt(q, 3)})) {
      return false;
    }
  }
  if (step != SQLITE_DONE) throw SQLite::Exception(db, step);
  return true;
}

std::vector<WordRow> Store::WordsWithReading(std::string_view reading) {
  CachedStatement q(*this, std::string("SELECT ") + kWordColumns +
                               " FROM Ｔ言葉 WHERE 読み = ?1 ORDER BY 言葉");
  q->bind(1, std::string(reading));
  std::vector<WordRow> rows;
  while (q->executeStep()) rows.push_back(ReadWordRow(*q));
  return rows;
}

std::vector<WordRow> Store::LearnedWords() {
  // kid only grows (AUTOINCREMENT): the newest word has the largest.
  SQLite::Statement q(*db_, std::string("SELECT ") + kWordColumns +
                                " FROM Ｔ言葉 WHERE 品詞 IS NULL "
                                "ORDER BY kid DESC");
  std::vector<WordRow> rows;
  while (q.executeStep()) rows.push_back(ReadWordRow(q));
  return rows;
}

// --- the index behind the draws ---

void Store::ForgetIndex() {
  StopIndexBuild();
  index_.reset();
  index_data_version_ = -1;
}

// Views, so that a bulk write copies the texts only for a build's queue.
void Store::IndexAdd(Kid kid, std::string_view reading, int chars, int sounds,
                     std::optional<std::string_view> part_of_speech,
                     std::optional<std::string_view> season_word) {
  if (index_) {
    if (!index_->Add(MakeIndexedWord(kid, reading, chars, sounds,
                                     part_of_speech, season_word))) {
      ForgetIndex();
    }
  } else if (build_) {
    build_->ops.push_back(
        {true, WordRow{kid, "", std::string(reading), Text(part_of_speech),
                       Text(season_word), chars, sounds}});
  }
}

void Store::IndexRemove(const WordRow& row) {
  if (index_) {
    if (!index_->Remove(MakeIndexedWord(row.kid, row.reading, row.chars,
                                        row.sounds, row.part_of_speech,
                                        row.season_word))) {
      ForgetIndex();
    }
  } else if (build_) {
    build_->ops.push_back({false, row});
  }
}

void Store::StartIndexBuild() {
  auto build = std::make_unique<IndexBuild>();
  try {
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
  } catch (const SQLite::Exception&) {
    return;  // the first draw builds it instead
  }
  IndexBuild* b = build.get();
  try {
    build->thread = std::thread([b] {
      auto scan = [b](IndexBuild::Part& part) {
        try {
          part.result =
              ScanWordIndex(part.reader->getHandle(), b->stop, part.kids);
        } catch (...) {
          part.result.reset();
        }
      };
      std::vector<std::thread> others;
      std::size_t i = 1;
      try {
        for (; i < b->parts.size(); ++i) {
          others.emplace_back(scan, std::ref(b->parts[i]));
        }
      } catch (const std::system_error&) {
        // No more threads to be had: this one reads the parts left.
        for (; i < b->parts.size(); ++i) scan(b->parts[i]);
      }
      scan(b->parts.front());
      for (std::thread& t : others) t.join();
      if (b->parts.size() == 1) {
        b->result = std::move(b->parts.front().result);
      } else {
        std::vector<std::unique_ptr<WordIndex>> parts;
        for (IndexBuild::Part& part : b->parts)
          parts.push_back(std::move(part.result));
        if (std::all_of(parts.begin(), parts.end(),
                        [](const auto& p) { return p != nullptr; })) {
          try {
            b->result = WordIndex::Join(std::move(parts));
          } catch (...) {
            b->result.reset();
          }
        }
      }
      b->done = true;
    });
  } catch (const std::system_error&) {
    return;  // no thread: the first draw builds it on this one
  }
  build_ = std::move(build);
}

std::optional<std::size_t> Store::QueuedIndexOps() const {
  if (!build_) return std::nullopt;
  return build_->ops.size();
}

void Store::TruncateIndexOps(std::size_t count) {
  if (build_ && build_->ops.size() > count) build_->ops.resize(count);
}

std::int64_t Store::DataVersion() {
  CachedStatement q(*this, "PRAGMA data_version");
  q->executeStep();
  return q->getColumn(0).getInt64();
}

void Store::StopIndexBuild() {
  if (!build_) return;
  build_->stop = true;
  build_->thread.join();
  build_.reset();
}

void Store::FinishIndexBuild() {
  if (build_) {
    build_->thread.join();
    std::unique_ptr<IndexBuild> build = std::move(build_);
    if (build->result) {
      index_ = std::move(build->result);
      index_data_version_ = build->data_version;
      for (const IndexBuild::Op& op : build->ops) {
        const WordRow& r = op.row;
        const IndexedWord w =
            MakeIndexedWord(r.kid, r.reading, r.chars, r.sounds,
                            r.part_of_speech, r.season_word);
        if (!(op.add ? index_->Add(w) : index_->Remove(w))) {
          index_.reset();
          break;
        }
      }
    }
  }
}

WordIndex& Store::Index() {
  FinishIndexBuild();
  // This connection's own writes keep the index up to date as they go.
  if (index_ && DataVersion() == index_data_version_) return *index_;
  // Outside a transaction this connection sees the file as committed, which
  // the build's snapshots see too: its threads can make it afresh.
  if (sqlite3_get_autocommit(db_->getHandle())) {
    index_.reset();
    StartIndexBuild();
    FinishIndexBuild();
    if (index_ && DataVersion() == index_data_version_) return *index_;
  }
  const std::int64_t version = DataVersion();
  const std::atomic<bool> never{false};
  index_ = ScanWordIndex(db_->getHandle(), never);
  if (!index_) {
    index_data_version_ = -1;
    sqlite3* db = db_->getHandle();
    throw SQLite::Exception(db, sqlite3_errcode(db));
  }
  index_data_version_ = version;
  return *index_;
}

std::size_t Store::IndexMemoryBytes() { return Index().MemoryBytes(); }

std::int64_t Store::CountShiritoriWords(const ShiritoriFilter& filter) {
  return Index().CountShiritori(filter);
}

std::optional<Kid> Store::ShiritoriWordAt(const ShiritoriFilter& filter,
                                          std::int64_t k) {
  return Index().ShiritoriAt(filter, k);
}

std::vector<std::int64_t> Store::CountShiritoriWordsEach(
    std::span<const ShiritoriFilter> filters) {
  const WordIndex& index = Index();
  std::vector<std::int64_t> counts;
  counts.reserve(filters.size());
  for (const ShiritoriFilter& f : filters) {
    counts.push_back(index.CountShiritori(f));
  }
  return counts;
}

std::vector<Kid> Store::ShiritoriWordsAt(const ShiritoriFilter& filter,
                                         std::span<const std::int64_t> ks) {
  const WordIndex& index = Index();
  std::vector<Kid> kids;
  kids.reserve(ks.size());
  for (std::int64_t k : ks) {
    if (const std::optional<Kid> kid = index.ShiritoriAt(filter, k)) {
      kids.push_back(*kid);
    }
  }
  return kids;
}

std::int64_t Store::CountHaikuWords(const HaikuFilter& filter) {
  return Index().CountHaiku(filter);
}

std::optional<Kid> Store::HaikuWordAt(const HaikuFilter& filter,
                                      std::int64_t k) {
  return Index().HaikuAt(filter, k);
}

std::optional<Kid> Store::DrawShiritoriWord(const ShiritoriFilter& filter,
                                            const Pick& pick) {
  if (BuildingInParts()) {
    if (const std::optional<Kid> kid = ShiritoriWordByKids(filter, pick)) {
      return kid;
    }
  }
  const std::int64_t n = CountShiritoriWords(filter);
  if (n == 0) return std::nullopt;
  return ShiritoriWordAt(filter, pick(n));
}

std::optional<Kid> Store::DrawHaikuWord(const HaikuFilter& filter,
                                        const Pick& pick) {
  if (BuildingInParts()) {
    if (const std::optional<Kid> kid = HaikuWordByKids(filter, pick)) {
      return kid;
    }
  }
  const std::int64_t n = CountHaikuWords(filter);
  if (n == 0) return std::nullopt;
  return HaikuWordAt(filter, pick(n));
}

// Tries before a draw by kids gives up and waits for the index: a filter
// that keeps one row in 100 has missed that often once in 10^17 draws.
constexpr int kKidDrawTries = 4000;

bool Store::BuildingInParts() const {
  return build_ && build_->parts.size() > 1 && !build_->done;
}

std::optional<Kid> Store::ShiritoriWordByKids(const ShiritoriFilter& filter,
                                              const Pick& pick) {
  return DrawByKid([&](const IndexedWord& w) { return Keeps(filter, w); },
                   pick);
}

std::optional<Kid> Store::HaikuWordByKids(const HaikuFilter& filter,
                                          const Pick& pick) {
  return DrawByKid([&](const IndexedWord& w) { return Keeps(filter, w); },
                   pick);
}

std::optional<Kid> Store::DrawByKid(
    const std::function<bool(const IndexedWord&)>& keeps, const Pick& pick) {
  CachedStatement ends(*this,
                       "SELECT (SELECT min(kid) FROM Ｔ言葉), "
                       "(SELECT max(kid) FROM Ｔ言葉)");
  if (!ends->executeStep() || ends->getColumn(0).isNull()) return std::nullopt;
  const Kid low = ends->getColumn(0).getInt64();
  const Kid span = ends->getColumn(1).getInt64() - low + 1;
  // Every row is drawn with the same chance, and kept or drawn again: the
  // kept rows are equally likely, however many kids are missing.
  CachedStatement q(*this,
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

std::vector<Kid> Store::ShiritoriWordsBySql(const ShiritoriFilter& filter) {
  CachedStatement q(*this, "SELECT kid FROM Ｔ言葉" + ShiritoriWhere(filter));
  if (filter.head) q->bind(1, *filter.head);
  q->bind(2, filter.min_chars);
  q->bind(3, filter.max_chars);
  std::vector<Kid> kids;
  while (q->executeStep()) kids.push_back(q->getColumn(0).getInt64());
  return kids;
}

std::vector<Kid> Store::HaikuWordsBySql(const HaikuFilter& filter) {
  CachedStatement q(*this, "SELECT kid FROM Ｔ言葉" + HaikuWhere(filter));
  q->bind(1, filter.sounds);
  if (filter.season_choice != "(なし)" && filter.season_choice != "(無視)") {
    q->bind(2, filter.season_choice);
  }
  std::vector<Kid> kids;
  while (q->executeStep()) kids.push_back(q->getColumn(0).getInt64());
  return kids;
}

}  // namespace wadorimina::store
