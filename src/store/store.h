// The data file: one SQLite database, its tables under their Japanese names.
// Every SQL statement of the program lives behind this class, and every
// value from a person or a file reaches SQLite as a bound parameter.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/game_record.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace wadorimina::store {

using Kid = std::int64_t;
using Text = std::optional<std::string>;  // nullopt is the data file's Null

// Column widths, in characters.
inline constexpr int kWordWidth = 50;
inline constexpr int kReadingWidth = 50;
inline constexpr int kPartOfSpeechWidth = 20;
inline constexpr int kSeasonWordWidth = 10;
inline constexpr int kPictureWidth = 16;  // an emoji sequence, in characters

enum class OpenErrorKind {
  kMissing,      // no file at the path
  kNotDataFile,  // not an SQLite database
  kSchema,       // a table or column is missing
  kBusy,         // another program held the file too long
  kReadOnly,     // the file (or its folder) cannot be written
  kFull,         // no room on the disk
  kDamaged,      // pages of the file are broken
  kFolder,       // the name is a folder
  kLinkLoop,     // symbolic links that lead round in a circle
  kNotRegular,   // a device, a pipe or the like
  kNewer,        // written by a newer version of the program
  kCannotOpen,   // there, but the system would not open it
  kDiskError,    // the disk failed to read or write
  kMemory,       // not enough memory to open it
  kOther,
};

struct OpenError {
  OpenErrorKind kind;
  std::string path;
  std::string detail;  // the missing table/column, or SQLite's code
};

// The Japanese message for the user; names the path and the reason.
std::string OpenErrorMessage(const OpenError& error);

// Why an operation on an open data file failed, in the user's terms.
enum class FailureKind {
  kBusy,       // another program holds the file
  kReadOnly,   // the file cannot be written
  kFull,       // no room on the disk
  kDamaged,    // pages of the file are broken
  kRefused,    // the table refused the row (a key already there, a width)
  kDiskError,  // the disk failed to read or write
  kMemory,     // not enough memory for the operation
  kOther,
};

struct Failure {
  FailureKind kind = FailureKind::kOther;
  int code = 0;  // SQLite's extended result code, 0 when not from SQLite
};

// SQLite's exceptions by their code, std::bad_alloc as kMemory; anything
// else is kOther.
Failure FailureOf(const std::exception& error);
// One Japanese sentence.
std::string FailureReason(const Failure& failure);
// what (a sentence saying what failed), the data file and the reason, one to
// a line.
std::string FailureMessage(std::string_view what, const std::string& path,
                           const Failure& failure);

// The schema version this program writes; a file with a higher one is
// refused. Files from before versions were kept have 0.
inline constexpr int kSchemaVersion = 1;

struct WordRow {
  Kid kid = 0;
  std::string word;     // 言葉
  std::string reading;  // 読み
  Text part_of_speech;  // 品詞
  Text season_word;     // 季語
  int chars = 0;        // 文字数
  int sounds = 0;       // 発音数
};

struct HistoryRow {
  std::string word;
  std::string reading;
  int turn = 0;      // 回数
  std::string name;  // 名前
};

// kUnwritable: a value that no word-list file could carry (word_text.h).
enum class WriteResult { kAdded, kChanged, kTooLong, kUnwritable, kFailed };

// A word is a noun when its 品詞 holds one of these marks: the game's judge,
// the draw index and the draw's SQL are all built from this one list.
inline constexpr std::string_view kNounMarks[] = {"名詞", "固有"};
bool IsNounPartOfSpeech(std::optional<std::string_view> part_of_speech);

// The computer's shiritori draw: words whose reading begins with head (any
// word when head is unset) and whose 文字数 is in [min_chars, max_chars];
// with noun_only, only words whose 品詞 holds one of kNounMarks.
struct ShiritoriFilter {
  std::optional<std::string> head;  // one character
  int min_chars = 0;
  int max_chars = 30000;
  bool noun_only = false;
};

// The season-word choices of a haiku draw that name no 季語: any 季語
// (Null too), and only Null.
inline constexpr std::string_view kIgnoreSeason = "(無視)";
inline constexpr std::string_view kNoSeason = "(なし)";

// The haiku word draw: words of 発音数 == sounds under a season-word choice
// (kIgnoreSeason, kNoSeason, or anything else for only that 季語); with
// after_particle, no word whose 品詞 is exactly 独立語.
struct HaikuFilter {
  int sounds = 0;
  std::string season_choice;
  bool after_particle = false;
};

enum class ListTable {
  kStartScreens,   // Ｔ開始時画面.画面名
  kPartsOfSpeech,  // Ｔ品詞.品詞
  kSeasonWords,    // Ｑ季語.季語
  kSeasonChoices,  // Ｔ季語指定.季語
  kHaikuMethods1,  // Ｔ俳句１段落方法.俳句方法
  kHaikuMethods2,
  kHaikuMethods3,
};

class DamageCheck;

// A file of at least this many pages is checked for damage beside the first
// draws instead of before it opens: reading every page of a large
// vocabulary takes longer than opening the rest. Its writes wait for the
// check, and a damaged file is never written.
inline constexpr std::int64_t kBackgroundCheckPages = 1024;

// Kids one thread of the draw index's build reads; a smaller table is read
// by one.
inline constexpr std::int64_t kKidsPerBuildPart = 125'000;

struct OpenOptions {
  std::int64_t background_check_pages = kBackgroundCheckPages;
  std::int64_t kids_per_build_part = kKidsPerBuildPart;
  // Without it the draw index is built by the first draw that needs it: for
  // work that never draws (saving, reading or checking a word list).
  bool build_draw_index = true;
  // Without it a large file's damage check and the draw index's build wait
  // for StartBackground: a program starts them once its first screen is
  // up, so that they do not slow the building of it.
  bool start_background = true;
};

class Store {
 public:
  // Opens an existing data file read-write and shared. Never creates one.
  static std::variant<std::unique_ptr<Store>, OpenError> Open(
      const std::string& path, const OpenOptions& options = {});
  // Creates a new, empty data file with the schema (fails if one exists).
  static std::variant<std::unique_ptr<Store>, OpenError> Create(
      const std::string& path);

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& path() const { return path_; }

  // Runs body in one transaction; rolls back and returns false when body
  // throws or the commit fails (last_failure() says why).
  bool Transact(const std::function<void()>& body);

  // Every failure the store or its callers catch passes through here: a
  // file found damaged is marked so, and is never written to again.
  Failure Classify(const std::exception& error);
  // The failure behind the last false (or kFailed) from a member that
  // reports by its result.
  const Failure& last_failure() const { return last_failure_; }
  bool damaged() const { return damaged_; }
  // Writes made while a large file's damage check runs do not wait for it:
  // they are held in one open transaction, which the same connection reads
  // through, and reach the file only once the check has found it sound; a
  // file found damaged drops them and keeps every byte.
  //
  // Waits for a damage check still under way, then commits the held
  // writes; true when the file passed it (or was checked at opening),
  // false when it is damaged.
  bool Checked();
  // Without waiting: true once, when the damage check has ended and found
  // damage that no write has met yet, so that it can be told. A check that
  // has ended settles the held writes here too.
  bool TakeDamageFound();
  // True also while the check waits for StartBackground.
  bool DamageCheckUnderWay() const;
  bool HoldsWrites() const { return held_; }
  // Once: why held writes that were accepted could not be kept (the commit
  // failed, or SQLite undid them with a failed write).
  std::optional<Failure> TakeHeldWritesLost();
  // Starts what Open left for later. A write that comes first starts the
  // check itself, and a draw builds the index it needs.
  void StartBackground();

  // --- Ｔ言葉 ---
  std::optional<WordRow> FindWord(std::string_view reading,
                                  std::string_view word);
  std::optional<WordRow> FindWordByKid(Kid kid);
  // Adds the pair, or changes 品詞, 季語 and the counts of a stored pair.
  // A value wider than its column is refused, never cut; so is one that a
  // word-list file could not carry (CheckWordText).
  WriteResult PutWord(std::string_view word, std::string_view reading,
                      const Text& part_of_speech, const Text& season_word,
                      int chars, int sounds);
  bool DeleteWord(std::string_view reading, std::string_view word);
  bool DeleteAllWords();
  std::int64_t CountWords();
  // In PrimaryKey order: reading, then writing.
  void ForEachWord(const std::function<void(const WordRow&)>& visit);
  // The same without copying the texts, for saving a whole word list; the
  // views last until visit returns.
  struct WordText {
    std::string_view reading, word;
    std::optional<std::string_view> part_of_speech, season_word;
  };
  // Every word in key order until visit returns false; false then.
  bool ForEachWordText(const std::function<bool(const WordText&)>& visit);
  std::vector<WordRow> WordsWithReading(std::string_view reading);
  // The words the computer learned in games and nobody has given a part of
  // speech since (品詞 Null), newest first.
  std::vector<WordRow> LearnedWords();

  // The two hot draws: a count, then the k-th match (0-based). Answered from
  // an in-memory index that follows this connection's writes and is rebuilt
  // when another program changed the file.
  std::int64_t CountShiritoriWords(const ShiritoriFilter& filter);
  std::optional<Kid> ShiritoriWordAt(const ShiritoriFilter& filter,
                                     std::int64_t k);
  // Several at once, for a choice that weighs many words: one look at the
  // file's version instead of one per question. A k out of range is left
  // out.
  std::vector<std::int64_t> CountShiritoriWordsEach(
      std::span<const ShiritoriFilter> filters);
  std::vector<Kid> ShiritoriWordsAt(const ShiritoriFilter& filter,
                                    std::span<const std::int64_t> ks);
  // The rows of several kids in a few statements instead of one each, in
  // the order of kids; an unknown kid is left out.
  std::vector<WordRow> FindWordsByKid(std::span<const Kid> kids);
  std::int64_t CountHaikuWords(const HaikuFilter& filter);
  std::optional<Kid> HaikuWordAt(const HaikuFilter& filter, std::int64_t k);
  // One row drawn with every row a filter keeps equally likely; pick(n)
  // gives a number in [0, n). Through the index: one pick of the count.
  // While a large file's index is still being built, rows are drawn by
  // their kids instead, so that the first words after opening need not
  // wait for it.
  using Pick = std::function<std::int64_t(std::int64_t)>;
  std::optional<Kid> DrawShiritoriWord(const ShiritoriFilter& filter,
                                       const Pick& pick);
  std::optional<Kid> DrawHaikuWord(const HaikuFilter& filter, const Pick& pick);
  // The same selection asked of SQLite row by row (the computer's choice
  // when it goes without the index).
  std::vector<Kid> ShiritoriWordsBySql(const ShiritoriFilter& filter);

  // --- Ｔしりとり今回 ---
  bool ClearHistory();
  std::optional<HistoryRow> FindHistory(std::string_view reading,
                                        std::string_view word);
  bool AddHistory(std::string_view word, std::string_view reading, int turn,
                  std::string_view name);
  std::vector<HistoryRow> History();  // by turn

  // --- Ｔきろく: the finished games ---
  // Adds the tables to a file from before them; false when it cannot.
  bool EnsureRecordTables();
  // One row and its taught words, in one transaction.
  bool AddGameRecord(const GameRecord& game);
  // Oldest first; none when the file has no record yet.
  std::vector<GameRecord> GameRecords();

  // --- Ｔ環境 and Ｔ環境オリジナル ---
  // nullopt: no row. A row holds Text (its 内容 may be Null).
  std::optional<Text> FindSetting(std::string_view key);
  std::optional<Text> FindDefaultSetting(std::string_view key);
  bool AddSetting(std::string_view key, const Text& value);
  bool UpdateSetting(std::string_view key, const Text& value);
  bool DeleteSetting(std::string_view key);
  bool PutDefaultSetting(std::string_view key, const Text& value);

  // --- Ｔ絵: a word's picture, one emoji (store_pictures.cc) ---
  // nullopt when the word has none, or the file cannot say.
  std::optional<std::string> FindPicture(std::string_view reading,
                                         std::string_view word);
  // Sets the word's picture; an empty picture clears it. A picture longer
  // than kPictureWidth characters is refused.
  bool PutPicture(std::string_view word, std::string_view reading,
                  std::string_view picture);
  // The words of Ｔ言葉 that have a picture, in PrimaryKey order.
  struct PictureWord {
    WordRow row;
    std::string picture;
  };
  std::vector<PictureWord> WordsWithPictures();
  std::int64_t CountWordsWithPictures();

  // --- the lists, in 表示順 order ---
  std::vector<Text> ReadList(ListTable table);
  // The concrete haiku methods of a segment (1..3), 適当 left out; for the
  // last segment particle_only keeps the 助詞入り rows.
  std::vector<Text> HaikuMethods(int segment, bool particle_only);
  // Rows for the lists (data file assembly and test fixtures).
  bool AddListRow(ListTable table, const Text& value, int order,
                  bool particle = false);

  // The connection and the rooms on it (the statement cache, the draw
  // index, the checkpoint), for the store's own files: the type is complete
  // only in store_internal.h.
  struct Shared;
  Shared& shared() { return *shared_; }

 private:
  Store(std::string path, std::unique_ptr<SQLite::Database> db);
  bool HasRecordTables();
  SQLite::Database& db();
  void Configure();
  // WAL with synchronous NORMAL: a committed write survives the program
  // being killed, and the file is never left half-written, without a flush
  // per write. Switching writes the file's first page.
  void UseWal();
  // Adds Ｔ絵 to a file made before it, as the schema writes it; false when
  // the file cannot take it now (it then works without pictures).
  bool AddPictureTable();
  // Every write begins here: while the damage check runs it joins the held
  // transaction (or, when it may not be held, waits for the check); it
  // throws (SQLITE_CORRUPT) once the file is known to be damaged.
  enum class Hold { kMay, kNot };
  void AwaitCheck(Hold hold = Hold::kMay);
  // Takes the ended check's word (waiting for it with wait) and commits or
  // drops the held writes; true when it found damage not known before.
  // Never inside a transaction's body.
  bool Settle(bool wait);
  void EndHeld(bool commit);
  void StopHolding();
  // What the held writes put in the index and the tables' flags is gone.
  void HeldUndone();
  // A failed statement may have made SQLite undo the held transaction: the
  // writes it held are lost, for the reason last_failure_ gives.
  void NoteHeldGone();
  void MarkDamaged();
  void StartDamageCheck();
  void StartPendingCheck();
  // The index may hold rows that a failed write took away.
  void ForgetIndex();

  std::string path_;
  std::unique_ptr<Shared> shared_;
  std::unique_ptr<DamageCheck> check_;
  Failure last_failure_;
  bool damaged_ = false;
  bool picture_table_ = false;  // Ｔ絵 is known to be there
  // A large file that another tool left without WAL is switched only once
  // its check has found it sound.
  bool wal_after_check_ = false;
  // The open transaction holds writes until the check ends.
  bool held_ = false;
  std::int64_t held_from_changes_ = 0;  // the connection's count at its start
  std::optional<Failure> held_lost_;
  // Transact's nesting, and whether its outermost began the transaction.
  int transact_depth_ = 0;
  bool transact_began_ = false;
  // Left by Open for StartBackground.
  bool check_pending_ = false;
  bool build_pending_ = false;
};

// The one open data file of the run.
struct DataFileSlot {
  std::string DataFilePath;
  std::unique_ptr<Store> DataFile;
};

// Sets DataFilePath to path, then opens it. An error leaves DataFile unset.
std::optional<OpenError> OpenDataFile(DataFileSlot& slot,
                                      const std::string& path,
                                      const OpenOptions& options = {});
void CloseDataFile(DataFileSlot& slot);

}  // namespace wadorimina::store
