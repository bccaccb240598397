/*
 * Splits a byte source into CP932 lines and turns them into list records, holding one piece of the
 * source at a time. PeekByte refills that piece for the line reading, while TakeUpTo empties it
 * and then reads the source itself, so raw bytes can be taken from where the lines stopped. Both
 * note the source's end or failure in flags that are never cleared, and the source is not read
 * again once one is set. ReadListRecord needs the header record first, unless the constructor was
 * given its columns, since later records are laid out by that map.
 */
#include "word_list/reader.h"

#include <algorithm>
#include <optional>

#include "reading/cp932.h"

namespace wadorimina::word_list {

int WordListReader::PeekByte() {
  // A loop, because a source may answer kData with an empty piece; it is then simply asked again.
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
  // Without the cast a byte of 0x80 or more could turn negative, and 0xFF would pass for the -1 of
  // the end.
  return static_cast<unsigned char>(piece_[pos_]);
}

int WordListReader::NextByte() {
  const int c = PeekByte();
  if (c >= 0) ++pos_;
  return c;
}

bool WordListReader::AtEnd() { return PeekByte() < 0 && !failed_; }

bool WordListReader::TakeRest(std::string& rest) {
  rest.clear();
  return TakeUpTo(rest, std::string::npos);
}

bool WordListReader::TakeSome(std::string& more, std::size_t bytes) {
  // The min keeps the goal from wrapping round to a small number when bytes is huge.
  return TakeUpTo(
      more, more.size() + std::min(bytes, std::string::npos - more.size()));
}

bool WordListReader::TakeUpTo(std::string& out, std::size_t goal) {
  out.append(piece_, std::min(pos_, piece_.size()));
  piece_.clear();
  pos_ = 0;
  while (!ended_ && !failed_ && out.size() < goal) {
    switch (source_.Read(piece_)) {
      case ByteSource::Status::kData:
        out += piece_;
        break;
      case ByteSource::Status::kEnd:
        ended_ = true;
        break;
      case ByteSource::Status::kError:
        failed_ = true;
        break;
    }
  }
  piece_.clear();
  return !failed_;
}

bool WordListReader::Exhausted() { return PeekByte() < 0; }

WordListReader::Status WordListReader::ReadListLine(ListLine& line) {
  line = ListLine();
  std::string& bytes = line_bytes_;
  bytes.clear();
  // CR and LF never occur inside a CP932 character, so lines split on bytes,
  // taken a run at a time from the piece at hand.
  bool ended_line = false;
  while (PeekByte() >= 0) {
    const char* begin = piece_.data() + pos_;
    const char* end = piece_.data() + piece_.size();
    const char* stop =
        std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const auto run = static_cast<std::size_t>(stop - begin);
    // Checked before the append, so the buffer never grows past kMaxLineBytes; a line of exactly
    // that length is still read.
    if (bytes.size() + run > kMaxLineBytes) {
      ++line_number_;
      bytes.clear();
      return Status::kLineTooLong;
    }
    bytes.append(begin, run);
    pos_ += run;
    if (stop == end) continue;
    ++pos_;
    // The LF of a pair may be the first byte of the next piece. Peeking fetches it, so that CR LF
    // ends one line and not two.
    if (*stop == '\r' && PeekByte() == '\n') NextByte();
    ended_line = true;
    break;
  }
  ++line_number_;
  read_nothing_ = bytes.empty() && !ended_line;
  if (failed_) return Status::kReadFailed;
  const std::optional<std::string> text = reading::Cp932ToUtf8(bytes);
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

WordListReader::Status WordListReader::ReadListRecord(bool is_header,
                                                      ListRecord& record) {
  record = ListRecord();
  ListLine line;
  do {
    const Status status = ReadListLine(line);
    if (status != Status::kOk) return status;
  } while (line.is_comment);

  if (is_header) {
    columns_ = MapColumns(line.fields);
    if (!columns_.Has(kReadingColumn)) return Status::kNoReading;
    if (!columns_.Has(kWordColumn)) return Status::kNoWord;
  }
  record = RecordOf(line, columns_);
  if (is_header) return Status::kOk;
  if (!record.reading || !record.word) return Status::kSkip;
  return Status::kOk;
}

}  // namespace wadorimina::word_list
