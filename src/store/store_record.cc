// Ｔきろく and Ｔきろく言葉: the finished games. Data files from before the
// record lack both tables; they are added when such a file is opened or
// first written, and a file without them reads as an empty record.
#include <SQLiteCpp/SQLiteCpp.h>

#include "store/store.h"
#include "store/store_internal.h"

namespace wadorimina::store {

namespace {

// Both statements say IF NOT EXISTS, so one run adds whichever table is missing and leaves the
// rows of the other alone. 番号 in Ｔきろく言葉 is the 番号 of the game in Ｔきろく; no foreign key enforces
// this, so AddGameRecord writes both in one transaction.
constexpr const char* kRecordTables =
    "CREATE TABLE IF NOT EXISTS \"Ｔきろく\" ("
    " \"番号\" INTEGER PRIMARY KEY AUTOINCREMENT,"
    " \"日時\" TEXT NOT NULL,"
    " \"勝ち\" TEXT NOT NULL,"  // きみ: the child won; ぼく: the computer
    " \"言葉数\" INTEGER NOT NULL,"
    " \"覚えた数\" INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS \"Ｔきろく言葉\" ("
    " \"番号\" INTEGER NOT NULL,"
    " \"言葉\" TEXT NOT NULL,"
    " \"読み\" TEXT NOT NULL);";

constexpr const char* kChildWon = "きみ";
constexpr const char* kComputerWon = "ぼく";

}  // namespace

bool Store::HasRecordTables() {
  SQLite::Statement q(db(),
                      "SELECT count(*) FROM sqlite_master WHERE type = "
                      "'table' AND name IN ('Ｔきろく', 'Ｔきろく言葉')");
  // A file with just one of the two tables counts 1 and is treated as lacking the record.
  return q.executeStep() && q.getColumn(0).getInt() == 2;
}

bool Store::EnsureRecordTables() {
  try {
    if (HasRecordTables()) return true;
    // With both tables there the call has already returned, so only a file that needs the write
    // waits here.
    AwaitCheck();
    db().exec(kRecordTables);
    return true;
  } catch (const SQLite::Exception& e) {
    Classify(e);
    return false;
  }
}

bool Store::AddGameRecord(const GameRecord& game) {
  if (!EnsureRecordTables()) return false;
  return Transact([&] {
    SQLite::Statement add(db(),
                          "INSERT INTO Ｔきろく (日時, 勝ち, 言葉数, 覚えた数) "
                          "VALUES (?1, ?2, ?3, ?4)");
    add.bind(1, game.when);
    add.bind(2, game.player_won ? kChildWon : kComputerWon);
    add.bind(3, game.words);
    add.bind(4, static_cast<int>(game.taught.size()));
    add.exec();
    // Taken before the word rows go in, as each of those inserts moves the connection's last rowid
    // on.
    const std::int64_t number = db().getLastInsertRowid();
    SQLite::Statement word(
        db(),
        "INSERT INTO Ｔきろく言葉 (番号, 言葉, 読み) VALUES (?1, ?2, ?3)");
    for (const TaughtWord& w : game.taught) {
      word.bind(1, number);
      word.bind(2, w.word);
      word.bind(3, w.reading);
      word.exec();
      // SQLite refuses new bindings on a statement that was stepped and not reset: without this
      // the second word would fail.
      word.reset();
    }
  });
}

std::vector<GameRecord> Store::GameRecords() {
  std::vector<GameRecord> games;
  if (!HasRecordTables()) return games;
  // numbers[i] is the 番号 of games[i], kept aside because the second query finds a game's words by
  // it.
  std::vector<std::int64_t> numbers;
  SQLite::Statement q(db(),
                      "SELECT 番号, 日時, 勝ち, 言葉数 FROM Ｔきろく "
                      "ORDER BY 日時, 番号");
  while (q.executeStep()) {
    numbers.push_back(q.getColumn(0).getInt64());
    // Only きみ reads as a win for the child; any other text counts as the computer's.
    games.push_back({q.getColumn(1).getString(),
                     q.getColumn(2).getString() == kChildWon,
                     q.getColumn(3).getInt(),
                     {}});
  }
  SQLite::Statement w(db(),
                      "SELECT 言葉, 読み FROM Ｔきろく言葉 WHERE 番号 = ?1 "
                      "ORDER BY rowid");
  for (std::size_t i = 0; i < games.size(); ++i) {
    w.bind(1, numbers[i]);
    while (w.executeStep()) {
      games[i].taught.push_back(
          {w.getColumn(0).getString(), w.getColumn(1).getString()});
    }
    w.reset();
  }
  return games;
}

}  // namespace wadorimina::store
