// The reader of a word-list file's lines and records.
#pragma once

#include <string>

#include "word_list/byte_source.h"
#include "word_list/format.h"

namespace wadorimina::word_list {

class WordListReader {
 public:
  enum class Status {
    kOk,
    kSkip,           // a data record without a reading or a word
    kNoReading,      // header record without 読み
    kNoWord,         // header record without 言葉
    kReadFailed,     // the source failed
    kBadCharacters,  // bytes that are not CP932
    kUnclosedQuote,
    kStrayQuote,
    kLineTooLong,  // more than kMaxLineBytes
  };

  explicit WordListReader(ByteSource& source) : source_(source) {}
  // A reader of a part of a file after its header: the columns as the
  // header set them, lines counted on from lines_before.
  WordListReader(ByteSource& source, const ColumnMap& columns, int lines_before)
      : source_(source), columns_(columns), line_number_(lines_before) {}

  // Reads one line: CR LF, a lone CR and a lone LF all end one. At the end
  // of the source it gives an empty line.
  Status ReadListLine(ListLine& line);
  // Reads the next line that is not a comment line; the header record sets
  // the column map.
  Status ReadListRecord(bool is_header, ListRecord& record);
  bool AtEnd();

  const ColumnMap& columns() const { return columns_; }
  int line_number() const { return line_number_; }  // last line read, from 1
  // The bytes of the last line read, as they stand in the file.
  const std::string& line_bytes() const { return line_bytes_; }
  // Everything not yet read, to the source's end; false when the source
  // failed before it.
  bool TakeRest(std::string& rest);
  // Appends what is not yet read to more, until it has grown by at least
  // bytes or the source has ended or failed; false when it failed.
  bool TakeSome(std::string& more, std::size_t bytes);
  // The source has ended or failed: nothing more to take.
  bool Exhausted();
  // The last line read was no line at all: the source ended where it
  // would have begun.
  bool read_nothing() const { return read_nothing_; }

 private:
  // Appends what is not yet read to out until out holds goal bytes or the
  // source has ended or failed.
  bool TakeUpTo(std::string& out, std::size_t goal);
  // Next byte, or -1 at the end; throws nothing, records a failure.
  int NextByte();
  int PeekByte();

  ByteSource& source_;
  std::string piece_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  ColumnMap columns_;
  int line_number_ = 0;
  std::string line_bytes_;
  bool read_nothing_ = false;
};

}  // namespace wadorimina::word_list
