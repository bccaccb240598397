// Builds a data file from the plain-text sources in data/:
//   wadorimina-mkdata DATA_DIR OUT_FILE
// or the word-list file of the larger vocabulary (edict_words.tsv with
// edict_season_words.tsv), in the format the registration screen reads:
//   wadorimina-mkdata --word-list DATA_DIR OUT_TXT
// Either is written beside its name and renamed into place, so a failed
// build never leaves a half-made file behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"
#include "store/word_records.h"
#include "word_list/word_list.h"

namespace fs = std::filesystem;
using wadorimina::store::ListTable;
using wadorimina::store::Store;
using wadorimina::store::Text;

namespace {

// Thrown by the reading and storing helpers, and caught in BuildDataFile and BuildWordList, which
// print what and return 1.
struct Failure {
  std::string what;
};

// Lines of a source file split on TAB; '#' lines and blank lines skipped.
std::vector<std::vector<std::string>> ReadTsv(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw Failure{"cannot read " + file.string()};
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Files with CRLF line ends would otherwise carry '\r' in their last field, and a line holding
    // nothing else would not count as blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) fields.push_back(field);
    // getline yields no field after a final tab, so it is added here: "a\tb\t" gives "a", "b" and
    // "". Without it the column counts checked by the callers would come out one short.
    if (line.back() == '\t') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// A column that is missing and one that is empty both become nullopt, so rows may leave out their
// optional last columns.
Text Field(const std::vector<std::string>& row, std::size_t i) {
  if (i >= row.size() || row[i].empty()) return std::nullopt;
  return row[i];
}

void AddList(Store& store, ListTable table, const fs::path& file) {
  // Numbers count stored rows from 1; comments and blank lines in the file use none up.
  int order = 1;
  for (const auto& row : ReadTsv(file)) {
    const bool particle = row.size() > 1 && row[1] == "1";
    if (!store.AddListRow(table, Field(row, 0), order++, particle)) {
      throw Failure{"cannot add a row of " + file.string()};
    }
  }
}

// The words of a vocabulary file; a word that is also a season word takes
// its season, and the other season words are added as nouns.
std::size_t AddWords(Store& store, const fs::path& words_file,
                     const fs::path& seasons_file) {
  std::map<std::pair<std::string, std::string>, std::string> seasons;
  for (const auto& row : ReadTsv(seasons_file)) {
    if (row.size() < 3) throw Failure{"season word line without a season"};
    // The key is reading first, then word, the reverse of the file's columns. The map's order
    // therefore adds the leftover season words below by reading. A pair listed twice keeps its
    // later season.
    seasons[{row[1], row[0]}] = row[2];
  }
  std::size_t words = 0;
  for (const auto& row : ReadTsv(words_file)) {
    if (row.size() < 2) throw Failure{"word line without a reading"};
    Text season = Field(row, 3);
    if (auto it = seasons.find({row[1], row[0]}); it != seasons.end()) {
      season = it->second;
      // What is still in the map after this loop is stored as a noun, so a matched pair must leave
      // it or it would be saved a second time with its part of speech replaced by 名詞.
      seasons.erase(it);
    }
    const auto result = wadorimina::store::SaveWord(store, row[0], row[1],
                                                    Field(row, 2), season);
    // Either result lets the build go on and adds one to words, so the total counts accepted
    // lines, not distinct pairs.
    if (result != wadorimina::store::WriteResult::kAdded &&
        result != wadorimina::store::WriteResult::kChanged) {
      throw Failure{"cannot store the word " + row[0] + " / " + row[1]};
    }
    ++words;
  }
  for (const auto& [key, season] : seasons) {
    wadorimina::store::SaveWord(store, key.second, key.first,
                                std::string("名詞"), season);
    ++words;
  }
  return words;
}

// Runs as the fill step of Fill, so a Failure thrown by any helper here ends the whole build and
// not just one table.
void Build(const fs::path& dir, Store& store) {
  AddList(store, ListTable::kStartScreens, dir / "start_screens.tsv");
  AddList(store, ListTable::kPartsOfSpeech, dir / "parts_of_speech.tsv");
  AddList(store, ListTable::kSeasonChoices, dir / "season_choices.tsv");
  AddList(store, ListTable::kHaikuMethods1, dir / "haiku_methods_1.tsv");
  AddList(store, ListTable::kHaikuMethods2, dir / "haiku_methods_2.tsv");
  AddList(store, ListTable::kHaikuMethods3, dir / "haiku_methods_3.tsv");
  for (const auto& row : ReadTsv(dir / "defaults.tsv")) {
    if (row.empty()) continue;
    store.PutDefaultSetting(row[0], Field(row, 1));
  }

  const std::size_t words =
      AddWords(store, dir / "words.tsv", dir / "season_words.tsv");
  std::size_t pictures = 0;
  for (const auto& row : ReadTsv(dir / "pictures.tsv")) {
    if (row.size() < 3) throw Failure{"picture line without a picture"};
    if (!store.PutPicture(row[0], row[1], row[2])) {
      throw Failure{"cannot store the picture of " + row[0] + " / " + row[1]};
    }
    ++pictures;
  }
  std::cerr << "wadorimina-mkdata: " << words << " words, " << pictures
            << " pictures\n";
}

// SQLite gives these suffixes to a database's write-ahead log and shared-memory file, which must
// not be left beside a new database of the same name. A file that does not exist is no error to
// fs::remove.
void RemoveDataFile(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::remove(file.string() + suffix);
  }
}

// Fills a new data file at tmp inside one transaction.
void Fill(const fs::path& tmp, const std::function<void(Store&)>& fill,
          const std::function<void(Store&)>& then = {}) {
  auto created = Store::Create(tmp.string());
  if (auto* error = std::get_if<wadorimina::store::OpenError>(&created)) {
    throw Failure{wadorimina::store::OpenErrorMessage(*error)};
  }
  Store& store = *std::get<std::unique_ptr<Store>>(created);
  // Stands when Transact returns false though fill threw no Failure.
  std::string failure = "the data file could not be committed";
  const bool ok = store.Transact([&] {
    try {
      fill(store);
    } catch (const Failure& f) {
      // The text is kept before rethrowing, so it reaches the caller whether Transact passes the
      // exception on or turns it into false.
      failure = f.what;
      throw;
    }
  });
  if (!ok) throw Failure{failure};
  // Runs after the transaction has succeeded, so the export in BuildWordList reads finished data.
  // A Failure from here goes straight to the caller.
  if (then) then(store);
}

int BuildDataFile(const fs::path& dir, const fs::path& out) {
  const fs::path tmp = out.string() + ".tmp";
  RemoveDataFile(tmp);
  try {
    Fill(tmp, [&](Store& store) { Build(dir, store); });
    // Fill owns the store and has destroyed it on return, so the file is no longer held open by it
    // when it is renamed. The temporary name lies in the same directory as out, which keeps the
    // rename within one file system.
    fs::rename(tmp, out);
  } catch (const Failure& f) {
    std::cerr << "wadorimina-mkdata: " << f.what << "\n";
    RemoveDataFile(tmp);
    return 1;
  }
  return 0;
}

// The registration screen's own export writes the file, so that it reads
// back with 追加読込 as any exported word list does.
int BuildWordList(const fs::path& dir, const fs::path& out) {
  // This database is scratch for the export and is removed after success as well as after a
  // Failure; the result is the text that ExportWordList writes.
  const fs::path tmp = out.string() + ".mdb.tmp";
  RemoveDataFile(tmp);
  try {
    std::size_t words = 0;
    Fill(
        tmp,
        [&](Store& store) {
          words = AddWords(store, dir / "edict_words.tsv",
                           dir / "edict_season_words.tsv");
        },
        [&](Store& store) {
          const auto result =
              wadorimina::word_list::ExportWordList(store, out.string());
          if (result.status != wadorimina::word_list::ExportStatus::kDone) {
            throw Failure{
                wadorimina::word_list::ExportMessage(result, out.string())};
          }
        });
    std::cerr << "wadorimina-mkdata: " << words << " words in " << out.string()
              << "\n";
  } catch (const Failure& f) {
    std::cerr << "wadorimina-mkdata: " << f.what << "\n";
    RemoveDataFile(tmp);
    return 1;
  }
  RemoveDataFile(tmp);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit codes are 0 for success, 1 for a failed build and 2 for wrong arguments. Four arguments
  // without --word-list first fall through to the usage text.
  if (argc == 4 && std::string_view(argv[1]) == "--word-list") {
    return BuildWordList(argv[2], argv[3]);
  }
  if (argc != 3) {
    std::cerr << "usage: wadorimina-mkdata DATA_DIR OUT_FILE\n"
                 "       wadorimina-mkdata --word-list DATA_DIR OUT_TXT\n";
    return 2;
  }
  return BuildDataFile(argv[1], argv[2]);
}
