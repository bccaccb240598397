#include "word_list/check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/kana.h"
#include "reading/utf8.h"
#include "word_list/import.h"
#include "word_list/pending_words.h"
#include "word_list/reader.h"

namespace wadorimina::word_list {

namespace {

// Every pair seen, once: the texts in the blocks of a PendingWords and an
// open table of where they are, some tens of bytes a pair, where a set of
// strings took well over a hundred.
class PairsSeen {
 public:
  // False when the pair was seen before.
  bool Insert(int line, const std::string& reading, const std::string& word) {
    // Three quarters full at most: the tags spare most probes a look at the
    // texts, and the table stays a third smaller than at half.
    if ((texts_.size() + 1) * 4 > slots_.size() * 3) Grow();
    const std::uint64_t hash = Hash(reading, word);
    std::size_t at = hash & (slots_.size() - 1);
    for (; slots_[at] != 0; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] >> 32 != hash >> 32) continue;
      const PendingWords::Entry& e =
          std::as_const(texts_).at(Entry(slots_[at]));
      if (texts_.Reading(e) == reading && texts_.Word(e) == word) return false;
    }
    slots_[at] = Slot(hash, texts_.size());
    texts_.Add(line, {reading, word, std::nullopt, std::nullopt});
    return true;
  }

 private:
  // The hash's upper half, and the entry + 1 (0 is an empty slot).
  static std::uint64_t Slot(std::uint64_t hash, std::size_t entry) {
    return (hash & 0xFFFFFFFF00000000u) | (entry + 1);
  }
  static std::size_t Entry(std::uint64_t slot) {
    return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1;
  }
  static std::uint64_t Hash(std::string_view reading, std::string_view word) {
    const std::hash<std::string_view> hash;
    return hash(reading) * 0x9E3779B97F4A7C15u ^ hash(word);
  }
  void Grow() {
    std::vector<std::uint64_t> slots(
        std::max<std::size_t>(1024, slots_.size() * 2));
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const PendingWords::Entry& e = std::as_const(texts_).at(i);
      const std::uint64_t hash = Hash(texts_.Reading(e), texts_.Word(e));
      std::size_t at = hash & (slots.size() - 1);
      while (slots[at] != 0) at = (at + 1) & (slots.size() - 1);
      slots[at] = Slot(hash, i);
    }
    slots_ = std::move(slots);
  }

  PendingWords texts_;
  std::vector<std::uint64_t> slots_;
};

}  // namespace

ListCheck CheckWordList(ByteSource& source, bool clear_first,
                        const std::string& path, const ProblemFn& each,
                        const ReadLimits& limits) {
  ListCheck check;
  WordListReader reader(source);
  ListRecord record;
  auto report = [&](ListProblem problem) {
    if (each) {
      each(problem);
    } else {
      check.problems.push_back(std::move(problem));
    }
  };
  auto fail = [&](ImportStatus status, ImportResult& result) {
    result.status = status;
    result.line = reader.line_number();
    report({result.line, false, ImportFailureReason(result, path)});
    ++check.failures;
  };

  const WordListReader::Status header = reader.ReadListRecord(true, record);
  if (header != WordListReader::Status::kOk) {
    ImportResult result;
    result.in_utf8 = LooksLikeUtf8(reader.line_bytes());
    fail(ReaderFailure(header), result);
    return check;
  }
  // What a read would hold of the records, and the pairs, until a read
  // could hold no more.
  PendingWords::Tally held;
  std::optional<PairsSeen> pairs(std::in_place);
  while (!reader.AtEnd()) {
    const WordListReader::Status status = reader.ReadListRecord(false, record);
    ++check.records;
    if (status == WordListReader::Status::kSkip) {
      ++check.skipped;
      report({reader.line_number(), true,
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
      report({reader.line_number(), false, std::move(warning), true});
      ++check.warnings;
    }
    if (!pairs) continue;
    held.Add(record);
    if (held.bytes() > limits.most_pending_bytes) {
      fail(ImportStatus::kTooLarge, result);
      pairs.reset();  // a read stores none of the file
      continue;
    }
    if (!pairs->Insert(reader.line_number(), *record.reading, *record.word)) {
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

ListCheck CheckWordListFile(const std::string& path, bool clear_first,
                            const ProblemFn& each) {
  FileByteSource::Fault fault = FileByteSource::Fault::kCannotOpen;
  std::unique_ptr<FileByteSource> source = FileByteSource::Open(path, &fault);
  if (source) return CheckWordList(*source, clear_first, path, each);
  ListCheck check;
  check.failures = 1;
  ListProblem problem{0, false,
                      ImportFailureReason(OpenFaultResult(fault), path)};
  if (each) {
    each(problem);
  } else {
    check.problems.push_back(std::move(problem));
  }
  return check;
}

}  // namespace wadorimina::word_list
