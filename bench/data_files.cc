/*
 * Makes and removes the temporary data files the benchmarks run on. The first call of Files builds
 * the one shared DataFiles, whose constructor copies the default file, creates a second store,
 * carries the method and season lists over to it and fills it with a million random words. Both
 * stores are released by the time the constructor returns, so callers get only paths and open them
 * with OpenOrDie. The folder goes when the static object is destroyed at normal exit.
 */
#include "data_files.h"

#include <unistd.h>

#include <array>
#include <random>
#include <stdexcept>

#include "reading/utf8.h"
#include "store/word_records.h"

namespace wadorimina::bench {

namespace fs = std::filesystem;

fs::path MakeTempDir(const std::string& prefix) {
  std::string pattern =
      (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the six X's in place, so pattern itself becomes the path
  // returned.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

TempFolder::~TempFolder() {
  // Taking an error_code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {

// The shipped method lists and choices, so that 適当 draws as in the program.
void CopyLists(store::Store& from, store::Store& to) {
  using store::ListTable;
  for (ListTable t : {ListTable::kHaikuMethods1, ListTable::kHaikuMethods2,
                      ListTable::kSeasonChoices}) {
    int order = 1;
    for (const auto& row : from.ReadList(t)) to.AddListRow(t, row, order++);
  }
  const auto all = from.HaikuMethods(3, false);
  const auto particle = from.HaikuMethods(3, true);
  int order = 1;
  to.AddListRow(ListTable::kHaikuMethods3, "適当", order++);
  for (const auto& row : all) {
    // True when the row is also in the particle list, so that the copy keeps that mark.
    bool p = false;
    for (const auto& q : particle) p = p || q == row;
    to.AddListRow(ListTable::kHaikuMethods3, row, order++, p);
  }
}

// Sound counts roughly as in a children's vocabulary: mostly 2 to 5.
constexpr std::array<double, 9> kSoundWeights = {0, 2, 14, 26, 27, 16, 8, 4, 3};

}  // namespace

std::unique_ptr<store::Store> OpenOrDie(const std::string& path) {
  auto opened = store::Store::Open(path);
  if (auto* error = std::get_if<store::OpenError>(&opened)) {
    throw std::runtime_error(store::OpenErrorMessage(*error));
  }
  return std::move(std::get<std::unique_ptr<store::Store>>(opened));
}

DataFiles::DataFiles() : dir(MakeTempDir("bench-data")) {
  default_copy = (dir / "default" / "PALODT.MDB").string();
  fs::create_directories(dir / "default");
  fs::copy_file(WADORIMINA_DEFAULT_DATA, default_copy);

  million = (dir / "million" / "PALODT.MDB").string();
  fs::create_directories(dir / "million");
  auto created = store::Store::Create(million);
  if (auto* error = std::get_if<store::OpenError>(&created)) {
    throw std::runtime_error(store::OpenErrorMessage(*error));
  }
  auto big = std::move(std::get<std::unique_ptr<store::Store>>(created));
  {
    auto shipped = OpenOrDie(default_copy);
    CopyLists(*shipped, *big);
  }
  // The fixed seed repeats the same sequence of draws on each run.
  std::mt19937_64 gen(20261220);
  // Draws an index into the weights, which add up to 100: length 3 comes up 26% of the time, and
  // the zero at index 0 rules out an empty reading.
  std::discrete_distribution<int> sounds(kSoundWeights.begin(),
                                         kSoundWeights.end());
  std::uniform_int_distribution<int> kana(0x3042, 0x3093);  // あ..ん
  std::uniform_int_distribution<int> percent(0, 99);
  const char* seasons[] = {"春", "夏", "秋", "冬", "新年"};
  big->Transact([&] {
    for (int i = 0; i < 1000000; ++i) {
      const int n = sounds(gen);
      std::u32string reading;
      for (int k = 0; k < n; ++k) {
        char32_t c = static_cast<char32_t>(kana(gen));
        // Small kana would not count; keep every character a sound.
        if (c == U'ゃ' || c == U'ゅ' || c == U'ょ' || c == U'ぁ' ||
            c == U'ぃ' || c == U'ぅ' || c == U'ぇ' || c == U'ぉ') {
          c = U'か';
        }
        reading.push_back(c);
      }
      const std::string r = reading::ToU8(reading);
      // One draw in 0..99 splits the words 70/5/15/10: 72 gives 独立語, 95 leaves the part of speech
      // null.
      const int p = percent(gen);
      store::Text pos = p < 70   ? store::Text("名詞")
                        : p < 75 ? store::Text("独立語")
                        : p < 90 ? store::Text("動詞")
                                 : std::nullopt;
      store::Text season;
      // About 6% of words get a season; a further draw picks it evenly, since 100 divides by 5: 7
      // gives index 2, 秋.
      if (percent(gen) < 6) season = seasons[percent(gen) % 5];
      big->PutWord("語" + std::to_string(i), r, pos, season,
                   static_cast<int>(reading.size()), n);
    }
  });
}
DataFiles::~DataFiles() {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

DataFiles& Files() {
  static DataFiles files;
  return files;
}

}  // namespace wadorimina::bench
