// Whatever a word-list file holds, a clear-read stores it whole or leaves
// the word table as it was, as the check of the file foretold; what it
// stored saves to a file in both formats and reads back as the same table;
// reading the file again on top changes nothing; and each word, shown on the
// registration screen and stored from there, keeps its counts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "store/word_records.h"
#include "word_list/word_list.h"

using namespace wadorimina;
using namespace wadorimina::word_list;

namespace {

std::unique_ptr<store::Store> InMemory() {
  auto made = store::Store::Create(":memory:");
  if (!std::holds_alternative<std::unique_ptr<store::Store>>(made)) {
    std::abort();
  }
  return std::move(std::get<std::unique_ptr<store::Store>>(made));
}

using Row =
    std::tuple<std::string, std::string, store::Text, store::Text, int, int>;

std::vector<Row> Table(store::Store& store) {
  std::vector<Row> rows;
  store.ForEachWord([&](const store::WordRow& r) {
    rows.emplace_back(r.reading, r.word, r.part_of_speech, r.season_word,
                      r.chars, r.sounds);
  });
  return rows;
}

void Check(bool promise) {
  if (!promise) std::abort();
}

// Files go to memory where there is such a folder: every save is synced.
// The folder goes when the run ends.
std::string folder;

const std::string& Folder() {
  if (folder.empty()) {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm")
            ? "/dev/shm"
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "wadorimina-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
  }
  return folder;
}

// A disk that fills up after limit bytes.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t limit) : limit_(limit) {}
  bool Write(std::string_view bytes) override {
    if (bytes.size() > limit_) return false;
    limit_ -= bytes.size();
    return true;
  }

 private:
  std::size_t limit_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // One set of data files for the whole run: a file per input would cost
  // more than the import.
  static const std::unique_ptr<store::Store> first = InMemory();
  static const std::unique_ptr<store::Store> second = InMemory();
  static const std::unique_ptr<store::Store> third = InMemory();
  static const std::string normal = Folder() + "/PALOWORD.TXT";
  static const std::string short_form = Folder() + "/PALOWORD.xxx";
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  first->DeleteAllWords();
  Check(first->PutWord("犬", "いぬ", std::string("名詞"), std::nullopt, 2, 2) ==
        store::WriteResult::kAdded);
  const std::vector<Row> before = Table(*first);
  StringByteSource source(bytes);
  const ImportResult read = ImportWordList(*first, source, true);
  Check(!ImportMessage(read, "f").empty());
  // The check of a file (palo check) foretells the read: the same first
  // failure, or the same words and skipped lines.
  StringByteSource checked(bytes);
  const ListCheck check = CheckWordList(checked, true, "f");
  if (read.status != ImportStatus::kDone) {
    Check(Table(*first) == before);
    Check(check.failures > 0);
    for (const ListProblem& problem : check.problems) {
      if (problem.skipped || problem.warning) continue;
      Check(problem.line == read.line);
      break;
    }
    return 0;
  }
  Check(check.failures == 0 && check.skipped == read.skipped);
  const std::vector<Row> table = Table(*first);
  Check(static_cast<int>(table.size()) == read.stored);
  Check(check.words == read.stored);

  // Whatever was stored can be saved, and reads back the same.
  const ExportResult saved = ExportWordList(*first, normal);
  Check(saved.status == ExportStatus::kDone && saved.written == read.stored);
  Check(!ExportMessage(saved, normal).empty());
  Check(ExportWordList(*first, short_form).status == ExportStatus::kDone);
  const ImportResult back = ImportWordListFile(*second, normal, true);
  Check(back.status == ImportStatus::kDone && back.skipped == 0);
  Check(Table(*second) == table);
  const ListCheck saved_check = CheckWordListFile(normal, true);
  Check(saved_check.failures == 0 && saved_check.words == read.stored);

  // A save cut short, and files that are not there, are refused with a
  // message and change nothing.
  StringByteSink whole;
  Check(WriteWordList(*first, true, whole).status == ExportStatus::kDone);
  FullSink full(size % whole.bytes().size());
  const ExportResult cut = WriteWordList(*first, true, full);
  Check(cut.status == ExportStatus::kWriteFailed);
  Check(!ExportMessage(cut, "f").empty());
  const std::string nowhere = Folder() + "/none/PALOWORD.TXT";
  const ExportResult not_made = ExportWordList(*first, nowhere);
  Check(not_made.status == ExportStatus::kCannotCreate && !not_made.existed);
  Check(!ExportMessage(not_made, nowhere).empty());
  Check(ImportWordListFile(*first, nowhere, true).status ==
        ImportStatus::kCannotOpen);
  Check(CheckWordListFile(nowhere, true).failures == 1);
  Check(Table(*first) == table);

  // The same input read again on top changes every word to what it is.
  StringByteSource once_more(bytes);
  Check(ImportWordList(*first, once_more, false).status == ImportStatus::kDone);
  Check(Table(*first) == table);

  // Shown as the registration screen shows it and stored from there, a word
  // keeps its counts; only a stored "(なし)" becomes no value.
  third->DeleteAllWords();
  for (const auto& [reading, word, part, season, chars, sounds] : table) {
    Check(store::SaveWord(*third, word, reading, store::NullToNone(part),
                          store::NullToNone(season)) ==
          store::WriteResult::kAdded);
    const std::optional<store::WordRow> row = third->FindWord(reading, word);
    Check(row && row->chars == chars && row->sounds == sounds);
    Check(row->part_of_speech == store::NoneToNull(part));
    Check(row->season_word == store::NoneToNull(season));
  }
  return 0;
}
