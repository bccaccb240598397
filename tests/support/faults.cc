/*
 * Brings a data file into states that are hard to reach in normal use and reads its contents back
 * for comparison. WriteLock, AddManyWords and TableDump open connections of their own by path,
 * OverwriteMiddlePage and FileBytes work on the raw file, and FillTheDisk limits the connection it
 * is given. OverwriteMiddlePage needs a file of at least four pages, which AddManyWords can
 * provide.
 */
#include "support/faults.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace wadorimina::testing {

WriteLock::WriteLock(const std::string& path)
    : db_(std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE)) {
  db_->exec("BEGIN EXCLUSIVE");
  db_->exec("INSERT INTO Ｔ環境 VALUES('x', 'y')");
}

// The row from the constructor is never committed. tryExec returns an error code instead of
// throwing, which suits a destructor.
WriteLock::~WriteLock() { db_->tryExec("ROLLBACK"); }

void FillTheDisk(SQLite::Database& db) {
  const int pages = db.execAndGet("PRAGMA page_count").getInt();
  // The limit is the present size, so writes that fit into existing pages still succeed. It
  // belongs to this connection and is not stored in the file.
  db.exec("PRAGMA max_page_count = " + std::to_string(pages));
}

void OverwriteMiddlePage(const std::string& path) {
  const std::string bytes = FileBytes(path);
  // The SQLite header takes 100 bytes; a missing file reads as empty and ends here too.
  if (bytes.size() < 100) throw std::runtime_error("no data file");
  // The page size is stored big-endian at bytes 16 and 17: 10 00 gives 4096. The casts keep bytes
  // of 80 and above from turning negative.
  int page_size = (static_cast<unsigned char>(bytes[16]) << 8) |
                  static_cast<unsigned char>(bytes[17]);
  // 65536 does not fit into two bytes, so the format stores it as 1.
  if (page_size == 1) page_size = 65536;
  const std::size_t pages = bytes.size() / page_size;
  if (pages < 4) throw std::runtime_error("too few pages to break one");
  // The fixed seed writes the same noise on each run.
  std::mt19937 gen(20261220);
  std::string noise(page_size, '\0');
  for (char& c : noise) c = static_cast<char>(gen());
  // Opening for both reading and writing keeps the rest of the file; writing alone would truncate
  // it.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // The division comes first, so the offset falls on a page boundary: 5 pages of 4096 give 2 *
  // 4096 = 8192. With four pages or more this is never the first page, which holds the header.
  file.seekp(static_cast<std::streamoff>(pages / 2 * page_size));
  file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

void AddManyWords(const std::string& path, int count) {
  SQLite::Database db(path, SQLite::OPEN_READWRITE);
  // One transaction for all rows spares a commit for each insert, and an exception on the way
  // leaves none of them.
  SQLite::Transaction transaction(db);
  SQLite::Statement q(
      db,
      "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 季語, 文字数, 発音数) "
      "VALUES (?1, ?2, '名詞', NULL, 3, 3)");
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    q.bind(1, "語" + n);
    q.bind(2, "ゐ" + n);
    q.exec();
    q.reset();
  }
  transaction.commit();
}

std::string FileBytes(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TableDump(const std::string& path) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  std::vector<std::string> tables;
  {
    SQLite::Statement q(db,
                        "SELECT name FROM sqlite_master WHERE type = 'table' "
                        "ORDER BY name");
    while (q.executeStep()) tables.push_back(q.getColumn(0).getString());
  }
  std::ostringstream out;
  for (const std::string& table : tables) {
    out << "[" << table << "]\n";
    // Sorting by the first two columns makes dumps comparable whatever order the rows were written
    // in. A table with a single column would make this statement fail.
    SQLite::Statement q(db, "SELECT * FROM \"" + table + "\" ORDER BY 1, 2");
    while (q.executeStep()) {
      for (int i = 0; i < q.getColumnCount(); ++i) {
        const SQLite::Column c = q.getColumn(i);
        // NULL is spelled out so that it differs from an empty string in the dump.
        out << (c.isNull() ? std::string("NULL") : c.getString()) << "|";
      }
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace wadorimina::testing
