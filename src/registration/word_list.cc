/*
 * Reads, checks and writes word lists as CP932 text with comma-separated fields. Bytes flow from a
 * ByteSource through WordListReader, which splits them into lines, decodes them and maps the
 * fields by the header, and then into ImportWordList, which stores them in one transaction, or
 * CheckWordList, which only lists the problems. The reader is stateful: the header record has to
 * be read first, because it sets the columns used for later records. Export runs the other way,
 * from the store through WriteWordList into a file beside the target that replaces it only when
 * complete. Outcomes travel in result structs, which the message functions turn into text.
 */
#include "registration/word_list.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/word_records.h"

namespace wadorimina::registration {

namespace {

// These names are matched against the header on reading, written as the header on export, and used
// to name the column in error messages, so changing one changes the file format.
constexpr const char* kReadingName = "読み";
constexpr const char* kWordName = "言葉";
constexpr const char* kPartOfSpeechName = "品詞";
constexpr const char* kSeasonWordName = "季語";

// Positions count from 1, and 0 means that the header had no such column. A missing column and a
// blank field thus both come out as null.
Text FieldAt(const ListLine& line, int position) {
  if (position < 1 || position > 4) return std::nullopt;
  return store::BlankToNull(line.fields[position - 1]);
}

int Chars(const std::string& text) {
  return static_cast<int>(reading::CharCount(text));
}

// Thrown to leave a store callback from the middle, after the reason has been put in the result.
// ImportWordList has no catch for it and relies on Transact to roll back and return false;
// WriteWordList catches it itself.
struct Abort {};

// Files written on this desktop are often UTF-8; a failure says so plainly.
bool LooksLikeUtf8(const std::string& bytes) {
  // Plain ASCII reads the same in both encodings and proves nothing, so at least one byte with the
  // high bit set is required.
  bool wide = false;
  for (char c : bytes) wide = wide || (static_cast<unsigned char>(c) & 0x80);
  // Strict decoding gives the same bytes back only for well-formed UTF-8.
  return wide && reading::ToU8(reading::ToU32(bytes)) == bytes;
}

}  // namespace

bool IsNoSeasonWordName(std::string_view path) {
  // Without this test a two-letter path would make size() - 3 wrap round to a huge offset, and
  // substr would throw.
  if (path.size() < 3) return false;
  // Only the last three letters count, in either case: "words.XXX" and "words.xxx" match, and so
  // would a name ending in xxx without a dot.
  for (char c : path.substr(path.size() - 3)) {
    if (c != 'x' && c != 'X') return false;
  }
  return true;
}

// Builds one line of the file, such as "いぬ","犬","名詞" and CR LF. A null becomes an empty pair of
// quotes, so the later fields keep their places. Quotes inside a value are not escaped;
// WriteWordList turns such values away before they get here.
std::string FormatListRecord(bool with_season_word, const Text& reading,
                             const Text& word, const Text& part_of_speech,
                             const Text& season_word) {
  auto quoted = [](const Text& value) {
    return "\"" + value.value_or(std::string()) + "\"";
  };
  std::string line =
      quoted(reading) + "," + quoted(word) + "," + quoted(part_of_speech);
  if (with_season_word) line += "," + quoted(season_word);
  return line + "\r\n";
}

// --- sources ---

StringByteSource::StringByteSource(std::string bytes, std::size_t fail_after)
    : bytes_(std::move(bytes)), fail_after_(fail_after) {}

ByteSource::Status StringByteSource::Read(std::string& piece) {
  // Tested before the end, so a failure point equal to the length gives an error and not a normal
  // end.
  if (pos_ >= fail_after_) return Status::kError;
  if (pos_ >= bytes_.size()) return Status::kEnd;
  // Small pieces, so that tests cross piece boundaries.
  std::size_t n = std::min<std::size_t>(7, bytes_.size() - pos_);
  // Stops the piece at the failure point. Ten bytes failing after 8 arrive as 7, then min(7, 10 -
  // 7, 8 - 7) = 1, and the next call reports the error.
  if (fail_after_ != std::string::npos) n = std::min(n, fail_after_ - pos_);
  piece.assign(bytes_, pos_, n);
  pos_ += n;
  return Status::kData;
}

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path,
                                                     Fault* fault) {
  auto refuse = [&](Fault why) {
    if (fault) *fault = why;
    return nullptr;
  };
  // Not blocking, or opening a FIFO would wait for a writer for ever; the
  // type is then asked of what was opened, not of the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return refuse(errno == EISDIR ? Fault::kFolder : Fault::kCannotOpen);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return refuse(folder ? Fault::kFolder : Fault::kNotRegular);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From here the stream owns the descriptor, and the destructor's fclose closes both. When fdopen
  // fails the descriptor is still ours to close.
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return refuse(Fault::kCannotOpen);
  }
  return std::unique_ptr<FileByteSource>(new FileByteSource(file));
}

FileByteSource::~FileByteSource() { std::fclose(file_); }

ByteSource::Status FileByteSource::Read(std::string& piece) {
  piece.resize(64 * 1024);
  const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_);
  piece.resize(n);
  // Bytes that arrived before an error are delivered first. The stream keeps its error mark, so
  // the next call, which gets nothing, reports it.
  if (n > 0) return Status::kData;
  return std::ferror(file_) ? Status::kError : Status::kEnd;
}

// --- reader ---

ListLine SplitListLine(std::string_view line) {
  // Takes up to four fields and ignores what follows them; fields the line does not have stay
  // empty. The line "いぬ",犬,,"冬" gives いぬ, 犬, an empty field and 冬. A line starting with !! is
  // marked as a comment and not split at all.
  ListLine result;
  if (line.substr(0, 2) == "!!") {
    result.not_comment = false;
    return result;
  }
  // Clears the fields already taken, so a faulty line cannot pass on a half-read record.
  auto spoil = [&](LineFault fault) {
    result.fields = {};
    result.fault = fault;
    return result;
  };
  std::string_view rest = line;
  for (int k = 0; k < 4 && !rest.empty(); ++k) {
    std::string& field = result.fields[k];
    if (rest.front() == '"') {
      rest.remove_prefix(1);
      const std::size_t quote = rest.find('"');
      if (quote == std::string_view::npos) {
        return spoil(LineFault::kUnclosedQuote);
      }
      field = rest.substr(0, quote);
      rest.remove_prefix(quote + 1);
      if (rest.empty()) break;
      // Anything but a comma here would be silently dropped or shift the
      // fields: "い"ぬ" is no field.
      if (rest.front() != ',') return spoil(LineFault::kStrayQuote);
      rest.remove_prefix(1);
    } else {
      const std::size_t comma = rest.find(',');
      // Without a comma the position is npos, and substr then takes the whole remainder as the
      // last field.
      field = rest.substr(0, comma);
      // An opening quote counts only at the very start of a field, so い"ぬ is refused here.
      if (field.find('"') != std::string::npos) {
        return spoil(LineFault::kStrayQuote);
      }
      rest = comma == std::string_view::npos ? std::string_view()
                                             : rest.substr(comma + 1);
    }
  }
  return result;
}

// Looks at the next byte without consuming it, fetching pieces as needed; an empty piece just
// causes another read. It gives -1 both at the end and on failure, and ended_ and failed_ tell the
// two apart. Both flags stay set, so the source is not asked again afterwards.
int WordListReader::PeekByte() {
  while (pos_ >= piece_.size()) {
    if (ended_ || failed_) return -1;
    switch (source_.Read(piece_)) {
      case ByteSource::Status::kData:
        pos_ = 0;
        break;
      case ByteSource::Status::kEnd:
        ended_ = true;
        piece_.clear();
        pos_ = 0;
        return -1;
      case ByteSource::Status::kError:
        failed_ = true;
        piece_.clear();
        pos_ = 0;
        return -1;
    }
  }
  // Through unsigned char, so that the byte 0xFF becomes 255 and cannot be mistaken for -1.
  return static_cast<unsigned char>(piece_[pos_]);
}

int WordListReader::NextByte() {
  const int c = PeekByte();
  if (c >= 0) ++pos_;
  return c;
}

// A failed read is deliberately not an end. The caller's loop then asks for one more record and
// gets kReadFailed, where a plain end would make a truncated file look complete.
bool WordListReader::AtEnd() { return PeekByte() < 0 && !failed_; }

// Reads one line, decodes it and splits it. The line number also counts comments and faulty lines,
// so it matches what a text editor shows. The raw bytes are kept in line_bytes_ for the check
// whether the file is really UTF-8. A last line without a line break is accepted.
WordListReader::Status WordListReader::ReadListLine(ListLine& line) {
  line = ListLine();
  std::string bytes;
  // CR and LF never occur inside a CP932 character, so lines split on bytes.
  for (;;) {
    const int c = NextByte();
    if (c < 0) break;
    if (c == '\r') {
      // CR LF counts as one line break, and a lone CR as one too. PeekByte fetches the next piece
      // if needed, so the pair is recognised even when split between two pieces.
      if (PeekByte() == '\n') NextByte();
      break;
    }
    if (c == '\n') break;
    // Tested before the byte is added: a line of exactly kMaxLineBytes passes, and one more byte
    // is too many. The rest of the line stays unread, so the next call would start in its middle.
    if (bytes.size() == kMaxLineBytes) {
      ++line_number_;
      line_bytes_.clear();
      return Status::kLineTooLong;
    }
    bytes.push_back(static_cast<char>(c));
  }
  ++line_number_;
  line_bytes_ = bytes;
  // Comes before decoding, because the bytes collected so far may be only the front part of a
  // line.
  if (failed_) return Status::kReadFailed;
  const std::optional<std::string> text = Cp932ToUtf8(bytes);
  if (!text) return Status::kBadCharacters;
  line = SplitListLine(*text);
  switch (line.fault) {
    case LineFault::kNone:
      return Status::kOk;
    case LineFault::kUnclosedQuote:
      return Status::kUnclosedQuote;
    case LineFault::kStrayQuote:
      return Status::kStrayQuote;
  }
  return Status::kOk;
}

// Gives the next record that is not a comment. With is_header it learns which column stands where;
// otherwise it picks the fields by that map, and a record lacking its reading or word comes back
// as kSkip.
WordListReader::Status WordListReader::ReadListRecord(bool is_header,
                                                      ListRecord& record) {
  record = ListRecord();
  ListLine line;
  do {
    const Status status = ReadListLine(line);
    if (status != Status::kOk) return status;
  } while (!line.not_comment);

  if (is_header) {
    // Starts from no columns, where 0 means absent. The order in the file is free: a header of
    // 言葉,読み sets word to 1 and reading to 2. Unknown names are passed over, and of a repeated name
    // the last one counts.
    columns_ = ColumnMap();
    for (int i = 0; i < 4; ++i) {
      const std::string& name = line.fields[i];
      if (name == kReadingName) columns_.reading = i + 1;
      if (name == kWordName) columns_.word = i + 1;
      if (name == kPartOfSpeechName) columns_.part_of_speech = i + 1;
      if (name == kSeasonWordName) columns_.season_word = i + 1;
    }
    if (columns_.reading == 0) return Status::kNoReading;
    if (columns_.word == 0) return Status::kNoWord;
  }
  // For the header this fills the record with the column names themselves; the callers use only
  // the column map after that call.
  record.reading = FieldAt(line, columns_.reading);
  record.word = FieldAt(line, columns_.word);
  record.part_of_speech = FieldAt(line, columns_.part_of_speech);
  record.season_word = FieldAt(line, columns_.season_word);
  if (is_header) return Status::kOk;
  if (!record.reading || !record.word) return Status::kSkip;
  return Status::kOk;
}

// --- import ---

namespace {

// The import's failure for a reader status other than kOk and kSkip.
ImportStatus ReaderFailure(WordListReader::Status status) {
  using S = WordListReader::Status;
  switch (status) {
    case S::kNoReading:
      return ImportStatus::kNoReading;
    case S::kNoWord:
      return ImportStatus::kNoWord;
    case S::kBadCharacters:
      return ImportStatus::kBadCharacters;
    case S::kUnclosedQuote:
      return ImportStatus::kUnclosedQuote;
    case S::kStrayQuote:
      return ImportStatus::kStrayQuote;
    case S::kLineTooLong:
      return ImportStatus::kLineTooLong;
    // The first two are no failures and are not passed in by the callers. They are listed so that
    // the switch names each status, and a compiler can warn when a new one is added.
    case S::kOk:
    case S::kSkip:
    case S::kReadFailed:
      break;
  }
  return ImportStatus::kReadFailed;
}

}  // namespace

// Applies the rules for a record's values and returns kDone when they hold, otherwise filling in
// the column and the width or fault for the message. Import and check both call it, so a list that
// passes the check is not refused here on import.
ImportStatus CheckListValues(const ListRecord& record, ImportResult& result) {
  // A value is stored whole or not at all: a cut one would be another
  // word, and could even land on a pair already stored.
  const struct {
    const Text& value;
    const char* column;
    int width;
  } widths[] = {
      {record.reading, kReadingName, store::kReadingWidth},
      {record.word, kWordName, store::kWordWidth},
      {record.part_of_speech, kPartOfSpeechName, store::kPartOfSpeechWidth},
      {record.season_word, kSeasonWordName, store::kSeasonWordWidth},
  };
  for (const auto& w : widths) {
    // Widths count characters and not bytes, and a value of exactly the full width is accepted.
    if (w.value && Chars(*w.value) > w.width) {
      result.column = w.column;
      result.width = w.width;
      return ImportStatus::kTooLong;
    }
  }
  if (record.reading && record.word) {
    if (auto problem =
            store::CheckWordText(*record.word, *record.reading,
                                 record.part_of_speech, record.season_word)) {
      result.column = problem->column;
      result.fault = problem->fault;
      return ImportStatus::kUnwritable;
    }
  }
  return ImportStatus::kDone;
}

// Stores a whole list or nothing. The header is read first and the records follow inside a single
// transaction, so any refusal on the way undoes the lines before it and, with clear_first, the
// clearing too.
ImportResult ImportWordList(store::Store& store, ByteSource& source,
                            bool clear_first) {
  ImportResult result;
  WordListReader reader(source);
  ListRecord record;

  auto stop = [&](ImportStatus status) {
    result.status = status;
    result.line = reader.line_number();
  };
  auto stop_on = [&](WordListReader::Status status) {
    stop(ReaderFailure(status));
  };

  // Read before the transaction begins, so a file that is no word list never causes the stored
  // words to be cleared.
  const WordListReader::Status header = reader.ReadListRecord(true, record);
  if (header != WordListReader::Status::kOk) {
    stop_on(header);
    // Asked for whatever the header failure was: UTF-8 bytes may be invalid in CP932, but they may
    // also decode to other characters, and then the file merely seems to lack 読み.
    result.in_utf8 = LooksLikeUtf8(reader.line_bytes());
    return result;
  }
  const ColumnMap columns = reader.columns();
  // Builds the front of the success message. With both columns missing it reads 品詞なし季語なしで読込みました.
  if (columns.part_of_speech == 0) result.notice += "品詞なし";
  if (columns.season_word == 0) result.notice += "季語なし";
  if (!result.notice.empty()) result.notice += "で";

  const bool committed = store.Transact([&] {
    if (clear_first && !store.DeleteAllWords()) {
      stop(ImportStatus::kStoreFailed);
      // Zero means that no line is to blame; ImportFailureReason then leaves the line number out
      // of the message.
      result.line = 0;
      result.failure = store.last_failure();
      throw Abort{};
    }
    while (!reader.AtEnd()) {
      const WordListReader::Status status =
          reader.ReadListRecord(false, record);
      if (status == WordListReader::Status::kSkip) {
        // A skipped line is only counted and does not stop the import; the total appears in the
        // success message.
        ++result.skipped;
        continue;
      }
      if (status != WordListReader::Status::kOk) {
        stop_on(status);
        result.in_utf8 = status == WordListReader::Status::kBadCharacters &&
                         LooksLikeUtf8(reader.line_bytes());
        throw Abort{};
      }
      const std::string& reading = *record.reading;
      const std::string& word = *record.word;
      if (const ImportStatus refused = CheckListValues(record, result);
          refused != ImportStatus::kDone) {
        stop(refused);
        throw Abort{};
      }
      const std::optional<store::WordRow> old = store.FindWord(reading, word);
      // The table was emptied at the start of this transaction, so a pair found now can only come
      // from an earlier line of the same file. Without clearing, a found pair is simply the row to
      // be updated.
      if (old && clear_first) {
        stop(ImportStatus::kDuplicate);
        result.reading = reading;
        result.word = word;
        throw Abort{};
      }
      // Copies, because they may be replaced by the stored values below. Where the column exists
      // but the field is blank, the null is kept and goes to PutWord.
      Text part_of_speech = record.part_of_speech;
      Text season_word = record.season_word;
      // A column the file does not have says nothing about a stored word.
      if (old && columns.part_of_speech == 0) {
        part_of_speech = old->part_of_speech;
      }
      if (old && columns.season_word == 0) season_word = old->season_word;
      // Both counts are worked out from the reading here, since the file has no columns for them.
      const store::WriteResult written =
          store.PutWord(word, reading, part_of_speech, season_word,
                        Chars(reading), reading::CountSounds(reading));
      if (written == store::WriteResult::kUnwritable) {
        stop(ImportStatus::kUnwritable);
        // CheckListValues saw only the file's values, but by now some may come from the stored
        // row. The merged set is therefore checked again to name the column at fault.
        if (auto problem = store::CheckWordText(word, reading, part_of_speech,
                                                season_word)) {
          result.column = problem->column;
          result.fault = problem->fault;
        }
        throw Abort{};
      }
      if (written != store::WriteResult::kAdded &&
          written != store::WriteResult::kChanged) {
        stop(ImportStatus::kStoreFailed);
        // Taken now: the rollback that follows has a result of its own.
        result.failure = store.last_failure();
        throw Abort{};
      }
      ++result.stored;
    }
  });
  if (!committed) {
    // No line was refused, yet the transaction did not hold, so the failure lies in the
    // transaction itself and belongs to no line.
    if (result.status == ImportStatus::kDone) {
      stop(ImportStatus::kStoreFailed);
      result.line = 0;
      result.failure = store.last_failure();
    }
    // The rollback took back the lines counted so far.
    result.stored = 0;
  }
  return result;
}

ImportResult ImportWordListFile(store::Store& store, const std::string& path,
                                bool clear_first) {
  FileByteSource::Fault fault = FileByteSource::Fault::kCannotOpen;
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path, &fault);
  if (source) return ImportWordList(store, *source, clear_first);
  return OpenFaultResult(fault);
}

ImportResult OpenFaultResult(FileByteSource::Fault fault) {
  ImportResult result;
  switch (fault) {
    case FileByteSource::Fault::kCannotOpen:
      result.status = ImportStatus::kCannotOpen;
      break;
    case FileByteSource::Fault::kFolder:
      result.status = ImportStatus::kFolder;
      break;
    case FileByteSource::Fault::kNotRegular:
      result.status = ImportStatus::kNotRegular;
      break;
  }
  return result;
}

namespace {
// The carriage return is the line break used throughout these messages.
std::string Utf8Hint(const ImportResult& result) {
  return result.in_utf8 ? "\r（このファイルは UTF-8 で書かれているようです。"
                          "Shift_JIS で保存しなおしてください）"
                        : "";
}
}  // namespace

std::string ImportMessage(const ImportResult& result, const std::string& path) {
  switch (result.status) {
    case ImportStatus::kDone: {
      std::string text = result.notice + "読込みました\r" + path;
      if (result.skipped > 0) {
        text += "\r（読みか言葉のない " + std::to_string(result.skipped) +
                " 行は読み飛ばしました）";
      }
      return text;
    }
    // For these two the reason alone is the message, without the frame saying that the read failed
    // and the table is unchanged.
    case ImportStatus::kNoReading:
    case ImportStatus::kNoWord:
      return ImportFailureReason(result, path);
    default:
      break;
  }
  // The closing sentence promises that the table is as it was before, which holds only because
  // ImportWordList does its clearing and storing in one transaction.
  return "読込みに失敗しました\r" + ImportFailureReason(result, path) +
         "\r言葉の表は読込みの前のままです";
}

// Phrases the bare reason, without saying what became of the table, so that CheckWordList can use
// it where nothing is stored. It is empty for kDone.
std::string ImportFailureReason(const ImportResult& result,
                                const std::string& path) {
  const std::string line = std::to_string(result.line) + "行目";
  std::string reason;
  switch (result.status) {
    case ImportStatus::kDone:
      break;
    case ImportStatus::kNoReading:
    case ImportStatus::kNoWord: {
      std::string text = result.status == ImportStatus::kNoReading
                             ? "１レコード目に\"読み\"がありません"
                             : "１レコード目に\"言葉\"がありません";
      return text + Utf8Hint(result);
    }
    case ImportStatus::kCannotOpen:
      reason = "ファイルを開けません：" + path;
      break;
    case ImportStatus::kFolder:
      reason = path + " はファイルではなく、フォルダーです";
      break;
    case ImportStatus::kNotRegular:
      reason = path +
               " はふつうのファイルではありません（装置やパイプは読めません）";
      break;
    case ImportStatus::kReadFailed:
      reason = line + "でファイルを読めなくなりました";
      break;
    case ImportStatus::kBadCharacters:
      reason = line + "に Shift_JIS でない文字があります" + Utf8Hint(result);
      break;
    case ImportStatus::kUnclosedQuote:
      reason = line + "の \" が閉じていません";
      break;
    case ImportStatus::kStrayQuote:
      reason = line + "に、欄の区切りでない \" があります";
      break;
    case ImportStatus::kLineTooLong:
      // Shown in whole kilobytes by integer division, so the figure is exact only while
      // kMaxLineBytes is a multiple of 1024.
      reason = line + "が長すぎます（1行は" +
               std::to_string(kMaxLineBytes / 1024) + "Kバイトまで）";
      break;
    case ImportStatus::kUnwritable:
      reason =
          line + "の" + store::TextProblemReason({result.column, result.fault});
      break;
    case ImportStatus::kTooLong:
      reason = line + "の" + result.column + "が長すぎます（" +
               std::to_string(result.width) + "文字まで）";
      break;
    case ImportStatus::kDuplicate:
      reason = line + "の「" + result.reading + "」「" + result.word +
               "」は前の行にもあります";
      break;
    case ImportStatus::kStoreFailed:
      reason = (result.line > 0 ? line + "の言葉を登録できませんでした。"
                                : "言葉の表に書込めませんでした。") +
               store::FailureReason(result.failure);
      break;
  }
  return reason;
}

// Goes through a list by the import's rules without touching a store. Where the import stops at
// the first refusal, this goes on after a bad line, so one run can list many problems. What
// depends on the stored words or on writing them can still surface only during an import.
ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path) {
  ListCheck check;
  WordListReader reader(source);
  ListRecord record;
  // The status and line have to be in the result before the text is made, because
  // ImportFailureReason reads both.
  auto fail = [&](ImportStatus status, ImportResult& result) {
    result.status = status;
    result.line = reader.line_number();
    check.problems.push_back(
        {result.line, false, ImportFailureReason(result, path)});
    ++check.failures;
  };

  const WordListReader::Status header = reader.ReadListRecord(true, record);
  if (header != WordListReader::Status::kOk) {
    ImportResult result;
    result.in_utf8 = LooksLikeUtf8(reader.line_bytes());
    fail(ReaderFailure(header), result);
    return check;
  }
  // Stands in for the store's lookup of earlier pairs. Only lines that passed the other checks
  // enter it, so a refused line does not make a later one a duplicate.
  std::set<std::pair<std::string, std::string>> pairs;
  while (!reader.AtEnd()) {
    const WordListReader::Status status = reader.ReadListRecord(false, record);
    ++check.records;
    if (status == WordListReader::Status::kSkip) {
      ++check.skipped;
      // The true marks a remark and not a failure, so check.failures stays as it is.
      check.problems.push_back(
          {reader.line_number(), true,
           std::to_string(reader.line_number()) +
               "行目は読みか言葉がないので読み飛ばします"});
      continue;
    }
    // Fresh for each line, so a column or width from an earlier problem cannot appear in this
    // one's text.
    ImportResult result;
    if (status != WordListReader::Status::kOk) {
      result.in_utf8 = status == WordListReader::Status::kBadCharacters &&
                       LooksLikeUtf8(reader.line_bytes());
      fail(ReaderFailure(status), result);
      // Past these the reader no longer knows where a line begins.
      if (status == WordListReader::Status::kLineTooLong ||
          status == WordListReader::Status::kReadFailed) {
        break;
      }
      continue;
    }
    if (const ImportStatus refused = CheckListValues(record, result);
        refused != ImportStatus::kDone) {
      fail(refused, result);
      continue;
    }
    if (!pairs.emplace(*record.reading, *record.word).second) {
      // An add-read stores the later line over the earlier one.
      if (clear_first) {
        result.reading = *record.reading;
        result.word = *record.word;
        fail(ImportStatus::kDuplicate, result);
      }
      continue;
    }
    // Counts distinct pairs. A repeated pair in an add-read is in records but not here: three good
    // lines with one repeat give 3 records and 2 words.
    ++check.words;
  }
  return check;
}

ListCheck CheckWordListFile(const std::string& path, bool clear_first) {
  FileByteSource::Fault fault = FileByteSource::Fault::kCannotOpen;
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path, &fault);
  if (source) return CheckWordList(*source, clear_first, path);
  ListCheck check;
  check.failures = 1;
  check.problems.push_back(
      {0, false, ImportFailureReason(OpenFaultResult(fault), path)});
  return check;
}

// --- export ---

namespace {

// Passes bytes to a stream it does not own; ExportWordList opens and closes it. A successful write
// may still sit in the stream's buffer, so the caller has to flush before relying on it.
class FileByteSink : public ByteSink {
 public:
  explicit FileByteSink(std::FILE* file) : file_(file) {}
  bool Write(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) {
      return true;
    }
    // Kept at once, because later library calls may overwrite errno before the message is made.
    error_ = errno;
    return false;
  }
  int error() const { return error_; }

 private:
  std::FILE* file_;
  int error_ = 0;
};

bool HasUnwritableMark(const Text& value) {
  return value && value->find_first_of("\"\r\n") != std::string::npos;
}

}  // namespace

// Writes the words to the sink and stops at the first one that cannot be written. The header line
// goes out only in the form with season words; the other form begins directly with a word.
ExportResult WriteWordList(store::Store& store, bool with_season_word,
                           ByteSink& sink) {
  ExportResult result;
  auto write = [&](const std::string& line) {
    const std::optional<std::string> bytes = Utf8ToCp932(line);
    if (!bytes) {
      result.status = ExportStatus::kUnencodable;
      // Throwing is how the walk through the store is ended early from inside its callback.
      throw Abort{};
    }
    if (!sink.Write(*bytes)) {
      result.status = ExportStatus::kWriteFailed;
      throw Abort{};
    }
  };
  try {
    if (with_season_word) {
      write(FormatListRecord(true, kReadingName, kWordName, kPartOfSpeechName,
                             kSeasonWordName));
    }
    store.ForEachWord([&](const store::WordRow& row) {
      // Noted before the checks, so that a failure can name the word it met. Both are cleared
      // again once all words are through.
      result.reading = row.reading;
      result.word = row.word;
      // Read back, a quote or line break would move the fields silently.
      if (HasUnwritableMark(row.reading) || HasUnwritableMark(row.word) ||
          HasUnwritableMark(row.part_of_speech) ||
          (with_season_word && HasUnwritableMark(row.season_word))) {
        result.status = ExportStatus::kUnwritableMark;
        throw Abort{};
      }
      write(FormatListRecord(with_season_word, row.reading, row.word,
                             row.part_of_speech, row.season_word));
      ++result.written;
    });
  } catch (const Abort&) {
    return result;
  } catch (...) {
    // Abort is handled above, so whatever else comes out of the walk is put down to reading the
    // store.
    result.status = ExportStatus::kStoreFailed;
    return result;
  }
  result.reading.clear();
  result.word.clear();
  return result;
}

namespace {

namespace fs = std::filesystem;

// The file a symbolic link names (it need not exist yet), so that a save
// replaces that file and leaves the link a link. nullopt for a loop.
std::optional<fs::path> FollowLinks(fs::path path) {
  // The limit of 40 steps ends a circle of links, which would otherwise be followed for ever.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    // A path that does not exist is not a link either, so the name of a new file is returned as it
    // stands.
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

// Accepts only names that PartName could have made. For the prefix "words.TXT." the name
// "words.TXT.4321.part" yields the process number 4321, while the same name with letters there, or
// nothing, is left alone.
bool IsStalePart(const std::string& name, const std::string& prefix) {
  constexpr std::string_view kSuffix = ".part";
  if (name.size() <= prefix.size() + kSuffix.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) !=
          0) {
    return false;
  }
  const std::string pid =
      name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  // Nine digits at most stay below 2^31, so neither stol nor a 32-bit pid_t can overflow.
  if (pid.size() > 9 ||
      pid.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it is
  // gone; a refusal for lack of permission means it runs, and its part is kept.
  return ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH;
}

// Parts of earlier saves whose program was killed before it could rename
// them: name.<pid>.part of a process that no longer runs.
void RemoveStaleParts(const fs::path& target) {
  const std::string prefix = target.filename().string() + ".";
  std::error_code ec;
  // A bare file name has an empty parent path, which would not open as a folder.
  const fs::path folder =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Failing to open the folder or to remove a part is passed over here; it does not decide whether
  // the save goes ahead.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (IsStalePart(entry.path().filename().string(), prefix)) {
      fs::remove(entry.path(), ec);
    }
  }
}

// The part lies in the target's own folder because rename works only within one file system. The
// process number keeps two running programs apart and is what IsStalePart reads back.
std::string PartName(const fs::path& target) {
  return target.string() + "." + std::to_string(static_cast<long>(::getpid())) +
         ".part";
}

}  // namespace

// Writes the list to a new file and renames it over the target as the last step, so a save that
// fails while writing leaves an earlier file whole. Links are resolved and stale parts removed
// first; then the data is written, flushed, synced, given a name and moved into place.
ExportResult ExportWordList(store::Store& store, const std::string& path) {
  ExportResult result;
  auto fail = [&](ExportStatus status, int error = 0) {
    result.status = status;
    result.error = error;
    return result;
  };
  const std::optional<fs::path> target = FollowLinks(path);
  if (!target) return fail(ExportStatus::kCannotCreate, ELOOP);
  struct stat old;
  if (::stat(target->c_str(), &old) == 0) {
    // Renaming over a folder or a device would not write a word list.
    if (!S_ISREG(old.st_mode)) return fail(ExportStatus::kCannotCreate);
    result.existed = true;
  }
  RemoveStaleParts(*target);
  const fs::path folder =
      target->has_parent_path() ? target->parent_path() : fs::path(".");

  // An unnamed file: whatever kills the program while it writes, the
  // kernel takes the file away. It gets a name only once it is complete,
  // and holds it only for the moment before the rename.
  const std::string part = PartName(*target);
  bool named = false;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // Some file systems do not offer unnamed files, and kernels that do not know the flag answer
  // EISDIR. Both fall back to a named part, which must not exist yet; named records that it has to
  // be removed on failure.
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    named = true;
  }
  if (fd < 0) return fail(ExportStatus::kCannotCreate, errno);
  // The rename puts a new file in place of the old one, so permissions and owner are carried over
  // first. An ordinary user may not be allowed to set the owner, and the save goes on without it.
  if (result.existed) {
    ::fchmod(fd, old.st_mode & 07777);
    [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    if (named) ::unlink(part.c_str());
    return fail(ExportStatus::kCannotCreate, errno);
  }
  FileByteSink sink(file);
  const bool existed = result.existed;
  // Replaces the whole result, hence the copy of existed around it. The name as the user chose it,
  // not the link's target, decides whether season words are written.
  result = WriteWordList(store, !IsNoSeasonWordName(path), sink);
  result.existed = existed;
  if (result.status == ExportStatus::kWriteFailed) result.error = sink.error();
  bool ok = result.status == ExportStatus::kDone;
  // Keeps the errno of the first step that failed. The argument is evaluated regardless, so flush
  // and sync still run after an earlier failure but cannot change the reported cause.
  auto note = [&](bool step) {
    if (ok && !step) {
      ok = false;
      result.error = errno;
    }
  };
  note(std::fflush(file) == 0);
  // The data must reach the disk before the rename; otherwise a power cut could leave the final
  // name on an empty or partial file.
  note(::fsync(fd) == 0);
  if (ok && !named) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Links the open file under the part name through its entry in /proc; the flag makes linkat
    // follow that entry to the file instead of linking the entry itself. On failure no name
    // exists, so named stays false and there is nothing to remove.
    note(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, part.c_str(),
                  AT_SYMLINK_FOLLOW) == 0);
    named = ok;
  }
  // rename replaces the target in one step, so another program opening it sees either the old list
  // or the complete new one.
  if (ok) note(::rename(part.c_str(), target->c_str()) == 0);
  if (std::fclose(file) != 0) note(false);
  if (ok) {
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  } else {
    if (named) ::unlink(part.c_str());
    // WriteWordList had finished, so the failure came from a later step such as the sync or the
    // rename. A more exact status from the writing itself is left standing.
    if (result.status == ExportStatus::kDone) {
      result.status = ExportStatus::kWriteFailed;
    }
  }
  return result;
}

// Phrases the outcome of a save. A failure text has three parts: that nothing was saved, why, and
// what became of the file, which result.existed decides.
std::string ExportMessage(const ExportResult& result, const std::string& path) {
  std::string reason;
  const std::string row =
      "「" + result.word + "」（読み「" + result.reading + "」）";
  switch (result.status) {
    case ExportStatus::kDone:
      return "保存しました\r" + path;
    case ExportStatus::kCannotCreate:
      reason = "ファイルを作れません：" + path;
      // ELOOP comes from ExportWordList itself when FollowLinks gives up, as well as from the
      // system.
      if (result.error == ELOOP) {
        reason += "（シンボリックリンクが輪になっています）";
      } else if (result.error == EACCES || result.error == EPERM ||
                 result.error == EROFS) {
        reason += "（書き込みが許されていません）";
      }
      break;
    case ExportStatus::kWriteFailed:
      if (result.error == ENOSPC || result.error == EDQUOT) {
        reason = "ディスクがいっぱいで、ファイルに書込めませんでした";
      } else {
        reason =
            "ファイルに書込めませんでした（ディスクがいっぱいかもしれません）";
      }
      break;
    case ExportStatus::kUnencodable:
      reason = row + "に Shift_JIS で書けない文字があります";
      break;
    case ExportStatus::kUnwritableMark:
      reason = row + "に、ファイルに書けない \" か改行があります";
      break;
    case ExportStatus::kStoreFailed:
      reason = "言葉の表を読めませんでした";
      break;
  }
  return "保存できませんでした\r" + reason +
         (result.existed ? "\r前からあるファイルはそのままです"
                         : "\rファイルは作られていません");
}

}  // namespace wadorimina::registration
