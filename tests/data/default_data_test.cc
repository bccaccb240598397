// Checks over the data file that the build assembles from data/: the
// vocabulary, the season words, the haiku method lists and the defaults
// must let a first game and a first haiku work out of the box, in words and
// writings a child of six to nine knows; and over the larger word list the
// build writes beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "haiku/composer.h"
#include "haiku/season.h"
#include "reading/kana.h"
#include "reading/utf8.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_data_file.h"
#include "word_list/word_list.h"

namespace wadorimina {
namespace {

using store::HaikuFilter;
using store::ListTable;
using store::Store;

constexpr int kSegmentSounds[] = {5, 7, 5};

// One word slot of a haiku method, as the composer decodes it.
struct Slot {
  int sounds;
  bool after_particle;
};

// The words a method asks for in a segment of n sounds, and the sounds of
// the characters it puts in itself.
std::vector<Slot> Slots(const std::string& method, int n, int& own) {
  const haiku::MethodParts parts = haiku::ParseMethod(method, n);
  own = parts.join.empty() ? 0 : reading::CountSounds(parts.join);
  std::vector<Slot> slots;
  if (parts.a != 0) slots.push_back({parts.a, parts.after_particle});
  if (parts.b != 0) slots.push_back({parts.b, parts.after_particle});
  return slots;
}

// The kanji of school grades 1 and 2, from the grade table under data/.
std::set<char32_t> TaughtKanji() {
  std::ifstream in(WADORIMINA_DATA_DIR "/kanji_grades.tsv");
  std::set<char32_t> taught;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string grade = line.substr(tab + 1);
    if (grade == "1" || grade == "2") {
      taught.insert(reading::ToU32(line.substr(0, tab)).front());
    }
  }
  return taught;
}

bool IsKana(char32_t c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||
         c == U'ー';
}

class DefaultDataFile : public ::testing::Test {
 protected:
  static std::string Path() {
    const std::string path = testing::DefaultDataFilePath();
    return path.empty() ? WADORIMINA_BUILT_DATA_FILE : path;
  }

  static void SetUpTestSuite() {
    const std::string path = Path();
    auto opened = Store::Open(path);
    if (auto* s = std::get_if<std::unique_ptr<Store>>(&opened)) {
      store_ = std::move(*s);
    }
  }
  static void TearDownTestSuite() { store_.reset(); }

  void SetUp() override {
    ASSERT_NE(store_, nullptr)
        << "the built data file could not be opened: " << Path();
  }

  static std::vector<std::string> List(ListTable table) {
    std::vector<std::string> values;
    for (const auto& v : store_->ReadList(table))
      values.push_back(v.value_or(""));
    return values;
  }

  // 今の季節 stands for every season a day of the year can have.
  static std::vector<std::string> NamedSeasons() {
    std::vector<std::string> seasons;
    for (const auto& s : List(ListTable::kSeasonChoices)) {
      if (s == haiku::kTodaysSeason) {
        using namespace std::chrono;
        std::set<std::string> of_days;
        for (sys_days d{2026y / 1 / 1}; d < sys_days{2027y / 1 / 1};
             d += days{1}) {
          of_days.insert(haiku::SeasonOf(d));
        }
        seasons.insert(seasons.end(), of_days.begin(), of_days.end());
      } else if (s != "(無視)" && s != "(なし)") {
        seasons.push_back(s);
      }
    }
    return seasons;
  }

  static bool Composes(const std::string& method, int segment,
                       const std::string& season) {
    int own = 0;
    for (const Slot& slot : Slots(method, kSegmentSounds[segment - 1], own)) {
      if (store_->CountHaikuWords(
              HaikuFilter{slot.sounds, season, slot.after_particle}) == 0) {
        return false;
      }
    }
    return true;
  }

  static std::unique_ptr<Store> store_;
};

std::unique_ptr<Store> DefaultDataFile::store_;

TEST_F(DefaultDataFile, EveryMethodListOffersRandomAndConcreteMethods) {
  const ListTable tables[] = {ListTable::kHaikuMethods1,
                              ListTable::kHaikuMethods2,
                              ListTable::kHaikuMethods3};
  for (int segment = 1; segment <= 3; ++segment) {
    const auto listed = List(tables[segment - 1]);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "適当"), listed.end())
        << "segment " << segment;
    bool one_word = false, particle = false, two_words = false;
    for (const auto& m : store_->HaikuMethods(segment, false)) {
      const std::u32string method = reading::ToU32(m.value_or(""));
      one_word |= method == U"一語";
      particle |= method.size() == 2 && method[0] == U'～';
      const haiku::MethodParts parts = haiku::ParseMethod(m, 5);
      two_words |= parts.a != 0 && parts.b != 0;
    }
    EXPECT_TRUE(one_word && particle && two_words) << "segment " << segment;
  }
}

TEST_F(DefaultDataFile, EveryConcreteMethodFillsItsSegment) {
  for (int segment = 1; segment <= 3; ++segment) {
    const int n = kSegmentSounds[segment - 1];
    for (const auto& m : store_->HaikuMethods(segment, false)) {
      const std::string method = m.value_or("");
      int own = 0;
      int sounds = 0;
      for (const Slot& slot : Slots(method, n, own)) {
        sounds += slot.sounds;
      }
      EXPECT_EQ(sounds + own, n) << "segment " << segment << ": " << method;
      for (const char* season : {"(無視)", "(なし)"}) {
        EXPECT_TRUE(Composes(method, segment, season))
            << "segment " << segment << ": " << method << " " << season;
      }
    }
  }
}

TEST_F(DefaultDataFile, ParticleRowsOfTheLastListPutAParticleIn) {
  const auto particle_rows = store_->HaikuMethods(3, true);
  ASSERT_FALSE(particle_rows.empty());
  for (const auto& m : particle_rows) {
    const std::u32string method = reading::ToU32(m.value_or(""));
    EXPECT_TRUE((method.size() == 2 && method[0] == U'～') ||
                method.size() == 3)
        << m.value_or("");
  }
  for (const auto& m : store_->HaikuMethods(3, false)) {
    const std::u32string method = reading::ToU32(m.value_or(""));
    if (method.size() == 2 && method[0] == U'～') {
      EXPECT_NE(std::find(particle_rows.begin(), particle_rows.end(), m),
                particle_rows.end())
          << m.value_or("");
    }
  }
}

// With 適当, every attempt draws a method anew and composing gives up after
// ten; when at least half of the methods work, a named season fails a
// segment less than once in a thousand poems.
TEST_F(DefaultDataFile, EveryNamedSeasonComposesEverySegment) {
  const auto seasons = NamedSeasons();
  ASSERT_FALSE(seasons.empty());
  for (const auto& season : seasons) {
    for (int sounds : {4, 5, 7}) {
      EXPECT_GE(store_->CountHaikuWords(HaikuFilter{sounds, season, false}), 5)
          << season << " words of " << sounds << " sounds";
    }
    for (int segment = 1; segment <= 3; ++segment) {
      const auto methods = store_->HaikuMethods(segment, false);
      int working = 0;
      for (const auto& m : methods) {
        working += Composes(m.value_or(""), segment, season) ? 1 : 0;
      }
      EXPECT_GE(2 * working, static_cast<int>(methods.size()))
          << season << " in segment " << segment;
    }
  }
}

TEST_F(DefaultDataFile, EverySettingButTheNamesHasAUsableDefault) {
  const auto choices = List(ListTable::kSeasonChoices);
  const auto screens = List(ListTable::kStartScreens);
  const ListTable method_lists[] = {ListTable::kHaikuMethods1,
                                    ListTable::kHaikuMethods2,
                                    ListTable::kHaikuMethods3};
  auto contains = [](const std::vector<std::string>& list,
                     const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  for (std::string_view key : store::kSettingKeys) {
    const auto row = store_->FindDefaultSetting(key);
    if (key == "ぼくの名前" || key == "きみの名前") continue;
    ASSERT_TRUE(row.has_value() && row->has_value() && !(*row)->empty()) << key;
    const std::string value = **row;
    if (key == "言葉の文字数" || key == "何回続ける") {
      EXPECT_TRUE(store::ParseInt16(value).has_value()) << key;
    } else if (key.starts_with("俳句") && key.ends_with("段落")) {
      const int segment = key == "俳句１段落" ? 1 : key == "俳句２段落" ? 2 : 3;
      EXPECT_TRUE(contains(List(method_lists[segment - 1]), value)) << key;
    } else if (key.starts_with("俳句") && key.ends_with("季語")) {
      EXPECT_TRUE(contains(choices, value)) << key;
    } else if (key == "開始時画面") {
      EXPECT_TRUE(contains(screens, value)) << key;
    } else if (key == "最終コントロール") {
      EXPECT_TRUE(value.size() == 1 && value[0] >= '0' && value[0] <= '5');
    } else if (key == "つよさ") {
      EXPECT_EQ(store::StrengthText(store::ParseStrength(value)), value);
    } else {
      EXPECT_TRUE(value == "True" || value == "False") << key << ": " << value;
    }
  }
  EXPECT_TRUE(contains(screens, "メニュー"));
}

TEST_F(DefaultDataFile, WordsFitTheTableAndTheLists) {
  const auto parts = List(ListTable::kPartsOfSpeech);
  const auto seasons = NamedSeasons();
  std::int64_t words = 0;
  store_->ForEachWord([&](const store::WordRow& w) {
    ++words;
    const std::u32string reading = reading::ToU32(w.reading);
    const bool hiragana =
        !reading.empty() &&
        std::all_of(reading.begin(), reading.end(), [](char32_t c) {
          return c == U'ー' || (c >= 0x3041 && c <= 0x3093);
        });
    EXPECT_TRUE(hiragana) << w.word << " " << w.reading;
    EXPECT_LE(reading.size(), 50u) << w.reading;
    EXPECT_LE(reading::CharCount(w.word), 50u) << w.word;
    if (w.part_of_speech) {
      EXPECT_NE(std::find(parts.begin(), parts.end(), *w.part_of_speech),
                parts.end())
          << w.word << " " << *w.part_of_speech;
    }
    if (w.season_word) {
      EXPECT_NE(std::find(seasons.begin(), seasons.end(), *w.season_word),
                seasons.end())
          << w.word << " " << *w.season_word;
    }
  });
  // Fewer words a child knows rather than many an adult knows; every word
  // here passed two reviews, so the floor is where they leave it.
  EXPECT_GE(words, 3400);
  EXPECT_LE(words, 8000);
}

// Children's books write every other kanji in kana: 車いす, りんご.
TEST_F(DefaultDataFile, WritingsHoldOnlyKanaAndKanjiOfTheFirstTwoGrades) {
  const std::set<char32_t> taught = TaughtKanji();
  ASSERT_EQ(taught.size(), 240u) << "80 kanji of grade 1, 160 of grade 2";
  std::vector<std::string> others;
  store_->ForEachWord([&](const store::WordRow& w) {
    for (char32_t c : reading::ToU32(w.word)) {
      if (!IsKana(c) && taught.count(c) == 0) {
        others.push_back(w.word + " (" + reading::ToU8(c) + ")");
        break;
      }
    }
  });
  EXPECT_TRUE(others.empty())
      << others.size() << " writings, the first " << others.front();
}

// The computer player rarely runs out of nouns, whatever kana it must
// start from, and has plenty for the kana that words start from most. The
// floors are where words a seven-year-old knows leave them: fewer than 20
// such nouns begin with る, ず, ぞ, ぬ, ぜ, ざ, げ, ぺ, べ or へ, and fewer
// than 60 with the 32nd to 40th commonest heads (ご, え, ぱ ... わ).
TEST_F(DefaultDataFile, EveryHeadKanaStartsEnoughNouns) {
  const std::u32string heads =
      U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
      U"まみむめもやゆよらりるれろわがぎぐげござじずぜぞだでど"
      U"ばびぶべぼぱぴぷぺぽ";
  std::vector<std::pair<std::int64_t, std::string>> nouns;
  for (char32_t head : heads) {
    store::ShiritoriFilter filter;
    filter.head = reading::ToU8(head);
    filter.noun_only = true;
    nouns.emplace_back(store_->CountShiritoriWords(filter), *filter.head);
    EXPECT_GE(nouns.back().first, 6) << *filter.head;
  }
  std::sort(nouns.begin(), nouns.end(), std::greater<>());
  // The most common heads first: (how many of them, the nouns each needs).
  const std::pair<std::size_t, std::int64_t> kRanks[] = {
      {31, 60}, {40, 37}, {50, 24}, {57, 20}};
  for (const auto& [ranks, least] : kRanks) {
    for (std::size_t i = 0; i < ranks; ++i) {
      EXPECT_GE(nouns[i].first, least) << nouns[i].second << ", rank " << i;
    }
  }
}

// The words a child says, listed group by group, are all there to play,
// as the lists write them and with their part of speech.
TEST_F(DefaultDataFile, EveryWordOfTheGroupListsIsThere) {
  std::vector<std::string> missing;
  int listed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           WADORIMINA_DATA_DIR "/child_groups")) {
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      std::stringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) {
        f.push_back(field);
      }
      ASSERT_EQ(f.size(), 3u) << entry.path().filename() << ": " << line;
      ++listed;
      const auto word = store_->FindWord(f[1], f[0]);
      if (!word || word->part_of_speech != f[2]) {
        missing.push_back(entry.path().filename().string() + ": " + line);
      }
    }
  }
  EXPECT_GT(listed, 0) << "no group lists under data/child_groups";
  EXPECT_TRUE(missing.empty())
      << missing.size() << " missing, the first " << missing.front();
}

// A child sees a picture beside most thing-words, and only beside words the
// file knows the way the pictures were judged (a noun, as written).
TEST_F(DefaultDataFile, SixHundredNounsHaveAPicture) {
  int nouns = 0;
  for (const auto& w : store_->WordsWithPictures()) {
    EXPECT_FALSE(w.picture.empty()) << w.row.word;
    const std::string pos = w.row.part_of_speech.value_or("");
    if (pos.find("名詞") != std::string::npos) ++nouns;
  }
  // The words the second review added were judged for pictures too.
  EXPECT_GE(nouns, 600);
  EXPECT_EQ(store_->FindPicture("こいぬ", "子犬"), "🐶");
  EXPECT_EQ(store_->FindPicture("りんご", "りんご"), "🍎");
  // Refused on review: the mechanical leg is no child's 足.
  EXPECT_NE(store_->FindPicture("あし", "足"), "🦿");
}

// A named season in every segment: enough five- and seven-sound words
// that the same ones do not come back poem after poem.
TEST_F(DefaultDataFile, EverySeasonHasWordsOfFiveAndSevenSounds) {
  for (const auto& season : NamedSeasons()) {
    // Words of the new year that a child knows are few (お年玉, はつもうで).
    const std::int64_t five = season == "新年" ? 11 : 27;
    EXPECT_GE(store_->CountHaikuWords(HaikuFilter{5, season, false}), five)
        << season;
    EXPECT_GE(store_->CountHaikuWords(HaikuFilter{7, season, false}), 8)
        << season;
  }
}

// The larger vocabulary is one 追加読込 away: the file reads back whole,
// with its parts of speech and season words, into a child's data file.
TEST(AdultWordList, AddsItsWordsToADataFile) {
  auto source = word_list::FileByteSource::Open(WADORIMINA_ADULT_WORD_LIST);
  ASSERT_NE(source, nullptr) << WADORIMINA_ADULT_WORD_LIST;
  testing::TempDataFile file;
  file.AddWord("りんご", "りんご", std::string("名詞"));
  const word_list::ImportResult result =
      word_list::ImportWordList(file.store(), *source, false);
  ASSERT_EQ(result.status, word_list::ImportStatus::kDone)
      << word_list::ImportMessage(result, WADORIMINA_ADULT_WORD_LIST);
  EXPECT_EQ(result.notice, "") << "all four columns are named";
  EXPECT_GE(result.stored, 20000);
  EXPECT_TRUE(file.store().FindWord("りんご", "りんご").has_value());
  const auto apple = file.store().FindWord("りんご", "林檎");
  ASSERT_TRUE(apple.has_value());
  EXPECT_EQ(apple->part_of_speech, "名詞");
  const auto cherry = file.store().FindWord("さくら", "桜");
  ASSERT_TRUE(cherry.has_value());
  EXPECT_EQ(cherry->season_word, "春");
}

}  // namespace
}  // namespace wadorimina
