#include "word_list/check.h"

#include <memory>
#include <set>
#include <utility>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "word_list/import.h"
#include "word_list/reader.h"

namespace wadorimina::word_list {

ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path) {
  ListCheck check;
  WordListReader reader(source);
  ListRecord record;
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
  std::set<std::pair<std::string, std::string>> pairs;
  while (!reader.AtEnd()) {
    const WordListReader::Status status = reader.ReadListRecord(false, record);
    ++check.records;
    if (status == WordListReader::Status::kSkip) {
      ++check.skipped;
      check.problems.push_back(
          {reader.line_number(), true,
           std::to_string(reader.line_number()) +
               "行目は読みか言葉がないので読み飛ばします"});
      continue;
    }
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
    if (std::string warning =
            ReadingWarning(reader.line_number(), *record.reading);
        !warning.empty()) {
      check.problems.push_back(
          {reader.line_number(), false, std::move(warning), true});
      ++check.warnings;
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
    ++check.words;
  }
  return check;
}

std::string ReadingWarning(int line, std::string_view reading) {
  const std::string where =
      std::to_string(line) + "行目の読み「" + std::string(reading) + "」";
  if (reading::NormalizeReading(reading).empty()) {
    return where + "はかなではありません（このまま登録されます）";
  }
  for (const char32_t c : reading::ToU32(reading)) {
    if (c >= 0xFF61 && c <= 0xFF9F) {
      return where + "は半角カタカナです（このまま登録されます）";
    }
  }
  return "";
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

}  // namespace wadorimina::word_list
