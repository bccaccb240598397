// Builds a data file from the plain-text sources in data/:
//   wadorimina-mkdata DATA_DIR OUT_FILE
// The file is written beside OUT_FILE and renamed into place, so a failed
// build never leaves a half-made data file behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"
#include "store/word_records.h"

namespace fs = std::filesystem;
using wadorimina::store::ListTable;
using wadorimina::store::Store;
using wadorimina::store::Text;

namespace {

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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) fields.push_back(field);
    if (line.back() == '\t') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

Text Field(const std::vector<std::string>& row, std::size_t i) {
  if (i >= row.size() || row[i].empty()) return std::nullopt;
  return row[i];
}

void AddList(Store& store, ListTable table, const fs::path& file) {
  int order = 1;
  for (const auto& row : ReadTsv(file)) {
    const bool particle = row.size() > 1 && row[1] == "1";
    if (!store.AddListRow(table, Field(row, 0), order++, particle)) {
      throw Failure{"cannot add a row of " + file.string()};
    }
  }
}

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

  // A vocabulary word that is also a season word takes its season.
  std::map<std::pair<std::string, std::string>, std::string> seasons;
  for (const auto& row : ReadTsv(dir / "season_words.tsv")) {
    if (row.size() < 3) throw Failure{"season word line without a season"};
    seasons[{row[1], row[0]}] = row[2];
  }
  std::size_t words = 0;
  for (const auto& row : ReadTsv(dir / "words.tsv")) {
    if (row.size() < 2) throw Failure{"word line without a reading"};
    Text season = Field(row, 3);
    if (auto it = seasons.find({row[1], row[0]}); it != seasons.end()) {
      season = it->second;
      seasons.erase(it);
    }
    const auto result = wadorimina::store::SaveWord(store, row[0], row[1],
                                                    Field(row, 2), season);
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
  std::cerr << "wadorimina-mkdata: " << words << " words\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wadorimina-mkdata DATA_DIR OUT_FILE\n";
    return 2;
  }
  const fs::path dir = argv[1];
  const fs::path out = argv[2];
  const fs::path tmp = out.string() + ".tmp";
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::remove(tmp.string() + suffix);
  }
  try {
    {
      auto created = Store::Create(tmp.string());
      if (auto* error = std::get_if<wadorimina::store::OpenError>(&created)) {
        throw Failure{wadorimina::store::OpenErrorMessage(*error)};
      }
      Store& store = *std::get<std::unique_ptr<Store>>(created);
      std::string failure = "the data file could not be committed";
      const bool ok = store.Transact([&] {
        try {
          Build(dir, store);
        } catch (const Failure& f) {
          failure = f.what;
          throw;
        }
      });
      if (!ok) throw Failure{failure};
    }
    fs::rename(tmp, out);
  } catch (const Failure& f) {
    std::cerr << "wadorimina-mkdata: " << f.what << "\n";
    fs::remove(tmp);
    return 1;
  }
  return 0;
}
