// The in-memory draw index must always give the same rows as SQLite.
#include "store/word_index.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "store/store.h"
#include "store/word_records.h"
#include "support/draw_check.h"
#include "support/temp_data_file.h"

namespace wadorimina::store {
namespace {

using testing::TempDataFile;

using testing::ByIndex;
using testing::EveryDraw;
using testing::Sorted;

// The text names the stage at which a difference appeared, since one test calls this several
// times.
void ExpectAgrees(Store& s, const char* when) {
  testing::ExpectIndexAgreesWithSql(s, when);
}

// The words differ in what a draw can filter on: head, length, part of speech and season, each
// with missing values. 固有名詞 contains 名詞 without being equal to it, so a loose match and an exact
// one differ. The quotes in a reading and in a season word test that the SQL side binds or escapes
// them.
void Fill(TempDataFile& f) {
  f.AddWord("犬", "いぬ", std::string("名詞"));
  f.AddWord("戌", "いぬ", std::string("固有名詞"));
  f.AddWord("いす", "いす");
  f.AddWord("猫", "ねこ", std::string("名詞"), std::string("春"));
  f.AddWord("ねこじゃらし", "ねこじゃらし", std::string("名詞"),
            std::string("it's"));
  f.AddWord("こんにちは", "こんにちは", std::string("独立語"));
  f.AddWord("こま", "こま", std::string("名詞"), std::string("春"));
  f.AddWord("quote", "'あ", std::string("名詞"));
  f.AddWord("ああ", "ああ", std::string("独立語"), std::string("春"));
  // The store no longer takes an empty reading, but an older file may hold
  // one.
  f.AddRawWord("空", "", std::string("名詞"));
}

TEST(WordIndex, AgreesWithSqlThroughOwnWrites) {
  TempDataFile f;
  Fill(f);
  Store& s = f.store();
  // The first comparison makes sure the index exists, so the writes that follow must change it in
  // place.
  ExpectAgrees(s, "fresh");
  // The pair already exists, so no row is added; the word has to move within the index because its
  // attributes changed.
  SaveWord(s, "猫", "ねこ", std::string("動物"),
           std::nullopt);  // 品詞, 季語 change
  SaveWord(s, "犬", "いぬ", std::nullopt, std::string("春"));
  f.AddWord("ねっこ", "ねっこ", std::string("名詞"));
  s.DeleteWord("いす", "いす");
  ExpectAgrees(s, "after own writes");
  s.DeleteAllWords();
  ExpectAgrees(s, "after delete all");
  // The index must take words again after being emptied, not merely report zero.
  Fill(f);
  ExpectAgrees(s, "refilled");
}

TEST(WordIndex, FollowsAnotherProgramsChanges) {
  TempDataFile f;
  Fill(f);
  Store& s = f.store();
  ExpectAgrees(s, "fresh");  // builds the index
  // This second connection goes around the store, so no call on the store announces these changes.
  SQLite::Database other(f.path(), SQLite::OPEN_READWRITE);
  other.exec(
      "INSERT INTO Ｔ言葉 (言葉, 読み, 品詞, 季語, 文字数, 発音数) VALUES "
      "('稲', 'いね', '名詞', NULL, 2, 2)");
  other.exec("DELETE FROM Ｔ言葉 WHERE 読み = 'こま'");
  other.exec("UPDATE Ｔ言葉 SET 季語 = '春' WHERE 読み = 'いす'");
  // The next draw has to notice that the file changed and cover all three cases: a new row, a
  // deleted one and one with a new season word.
  ExpectAgrees(s, "after another program's writes");
}

TEST(WordIndex, RolledBackWritesLeaveNoTrace) {
  TempDataFile f;
  Fill(f);
  Store& s = f.store();
  ExpectAgrees(s, "fresh");
  // Transact turns the exception into a false result; it does not come out to the caller.
  EXPECT_FALSE(s.Transact([&] {
    SaveWord(s, "稲", "いね", std::string("名詞"), std::nullopt);
    s.DeleteWord("いぬ", "犬");
    throw std::runtime_error("abandon");
  }));
  // The table has lost the new word. The index must agree in both directions: no 稲, and 犬 still
  // there.
  EXPECT_FALSE(s.FindWord("いね", "稲"));
  ExpectAgrees(s, "after rollback");
}

TEST(WordIndex, WritesWhileItIsBuiltAtOpenAreNotLost) {
  TempDataFile f;
  Fill(f);
  auto s = f.Reopen();  // starts the build
  // The build may or may not have read 猫 when this change arrives; the result must be the same
  // either way.
  SaveWord(*s, "猫", "ねこ", std::string("動物"), std::string("春"));
  SaveWord(*s, "稲", "いね", std::string("名詞"), std::nullopt);
  s->DeleteWord("いす", "いす");
  ExpectAgrees(*s, "after writes during the build");
}

TEST(WordIndex, ADeleteAllDuringTheBuildLeavesAnEmptyIndex) {
  TempDataFile f;
  Fill(f);
  auto s = f.Reopen();
  // Words that the build had already read must not come back after this, while the word saved next
  // must be there.
  s->DeleteAllWords();
  SaveWord(*s, "稲", "いね", std::string("名詞"), std::nullopt);
  ExpectAgrees(*s, "after delete all during the build");
}

// A large file's index is built by several threads, each over a range of
// kids, and joined: the same draws as SQLite, and writes during and after
// the build still find every word where it is.
TEST(WordIndex, ABuildSharedAmongThreadsAgreesWithSql) {
  TempDataFile f;
  Fill(f);
  const char* seasons[] = {"春", "夏", ""};
  // Two heads, three lengths, two parts of speech and three season cases are mixed. For example, i
  // = 5 gives 語5 with the reading かaaa, 名詞 and no season word.
  for (int i = 0; i < 24; ++i) {
    const std::string reading =
        std::string(i % 2 ? "か" : "さ") + std::string(i % 3 + 1, 'a');
    f.AddWord("語" + std::to_string(i), reading,
              i % 4 ? store::Text("名詞") : store::Text("独立語"),
              *seasons[i % 3] ? store::Text(seasons[i % 3]) : std::nullopt);
  }
  // With only three kids to a part, these 34 rows are split into many ranges, so the joining is
  // tested without a large file.
  const OpenOptions in_parts{.kids_per_build_part = 3};
  {
    // The inner scope closes this store before the file is opened again below.
    auto s = f.Reopen(in_parts);
    ExpectAgrees(*s, "built in parts");
    SaveWord(*s, "猫", "ねこ", std::string("動物"), std::nullopt);
    s->DeleteWord("かa", "語1");
    s->DeleteWord("さaaa", "語4");
    SaveWord(*s, "稲", "いね", std::string("名詞"), std::string("秋"));
    ExpectAgrees(*s, "after writes once built");
  }
  // A new open starts a new build, and this time the writes come before any comparison has waited
  // for it.
  auto s = f.Reopen(in_parts);
  SaveWord(*s, "犬", "いぬ", std::nullopt, std::string("春"));
  s->DeleteWord("かaaa", "語5");
  ExpectAgrees(*s, "after writes during the build");
  // Another program's change is built afresh the same way.
  SQLite::Database other(f.path(), SQLite::OPEN_READWRITE);
  // Four words share this reading, so one statement removes several rows, spread over different
  // parts.
  other.exec("DELETE FROM Ｔ言葉 WHERE 読み = 'さaa'");
  other.exec("UPDATE Ｔ言葉 SET 季語 = '冬' WHERE 読み = 'ねこ'");
  ExpectAgrees(*s, "after another program's writes");
}

// The index alone against a plain list of words, through many adds and
// removes: the swaps inside a bucket must keep every position right.
struct Model {
  // These are the attributes that the filters look at. The season has its own flag so that a
  // missing one differs from an empty text.
  struct Attributes {
    std::string head, season;
    bool has_season = false;
    int chars = 0, sounds = 0;
    bool noun = false, independent = false;
  };
  std::map<Kid, Attributes> words;

  // The season word in the result is a view into the model's own string, so the entry must stay in
  // the map while the result is in use.
  IndexedWord Of(Kid kid) const {
    const Attributes& a = words.at(kid);
    IndexedWord w;
    w.kid = kid;
    w.head = a.head;
    w.chars = a.chars;
    w.sounds = a.sounds;
    w.noun = a.noun;
    w.independent = a.independent;
    if (a.has_season) w.season_word = std::string_view(a.season);
    return w;
  }
  // A filter without a head accepts every word. Walking the map gives the kids in ascending order,
  // which the comparisons rely on.
  std::vector<Kid> Shiritori(const ShiritoriFilter& f) const {
    std::vector<Kid> kids;
    for (const auto& [kid, a] : words) {
      if ((!f.head || *f.head == a.head) && a.chars >= f.min_chars &&
          a.chars <= f.max_chars && (!f.noun_only || a.noun)) {
        kids.push_back(kid);
      }
    }
    return kids;
  }
  std::vector<Kid> Haiku(const HaikuFilter& f) const {
    std::vector<Kid> kids;
    for (const auto& [kid, a] : words) {
      // "(無視)" accepts any word, "(なし)" only words without a season word, and other choices need
      // an equal text.
      const bool season = f.season_choice == "(無視)" ||
                          (f.season_choice == "(なし)" && !a.has_season) ||
                          (a.has_season && a.season == f.season_choice);
      // After a particle, independent words are left out; the number of sounds must match exactly.
      if (a.sounds == f.sounds && season &&
          (!f.after_particle || !a.independent)) {
        kids.push_back(kid);
      }
    }
    return kids;
  }
};

// Count and draw use the same filter, so a count that is too high or too low shows up as a wrong
// list and not only as a wrong number.
std::vector<Kid> AllOf(const WordIndex& index, const ShiritoriFilter& f) {
  return EveryDraw([&] { return index.CountShiritori(f); },
                   [&](std::int64_t k) { return index.ShiritoriAt(f, k); });
}

std::vector<Kid> AllOf(const WordIndex& index, const HaikuFilter& f) {
  return EveryDraw([&] { return index.CountHaiku(f); },
                   [&](std::int64_t k) { return index.HaikuAt(f, k); });
}

// Every draw of a grid of filters, against the model.
void ExpectMatchesModel(const WordIndex& index, const Model& model,
                        const std::string& when) {
  // A failed ASSERT leaves only this function, not the test, so the long loop below checks for a
  // fatal failure itself.
  ASSERT_EQ(index.size(), static_cast<std::int64_t>(model.words.size()))
      << when;
  // "*" means that no head is set, while the empty text is a real head, asking for words with an
  // empty reading.
  for (const char* head : {"あ", "い", "", "*"}) {
    // The ranges are everything, a single length, and two neighbouring lengths that the index has
    // to combine. Random words are 1 to 3 characters long, so the last two also leave some out.
    for (auto [lo, hi] : {std::pair{0, 30000}, {2, 2}, {1, 2}}) {
      for (bool nouns : {false, true}) {
        ShiritoriFilter f;
        if (std::string(head) != "*") f.head = head;
        f.min_chars = lo;
        f.max_chars = hi;
        f.noun_only = nouns;
        ASSERT_EQ(AllOf(index, f), model.Shiritori(f)) << when;
      }
    }
  }
  for (int sounds : {1, 2}) {
    // 冬 is never given to a random word, so it tests a season without any entries.
    for (const char* season : {"(無視)", "(なし)", "春", "冬"}) {
      for (bool particle : {false, true}) {
        HaikuFilter f{sounds, season, particle};
        ASSERT_EQ(AllOf(index, f), model.Haiku(f)) << when;
      }
    }
  }
}

// The small ranges put many words into the same bucket, which makes the index move entries when
// one is removed.
Model::Attributes RandomAttributes(std::mt19937& rng) {
  const char* heads[] = {"あ", "い", ""};
  const char* seasons[] = {"春", "夏"};
  Model::Attributes a;
  a.head = heads[rng() % 3];
  a.chars = 1 + static_cast<int>(rng() % 3);
  a.sounds = 1 + static_cast<int>(rng() % 2);
  a.noun = rng() % 2;
  a.independent = rng() % 3 == 0;
  a.has_season = rng() % 2;
  if (a.has_season) a.season = seasons[rng() % 2];
  return a;
}

TEST(WordIndex, AddsAndRemovesInAnyOrderKeepEveryDrawRight) {
  // The fixed seed gives the same sequence in each run, so a failing step can be repeated.
  std::mt19937 rng(7);
  Model model;
  WordIndex index;
  Kid next = 100;
  for (int step = 0; step < 3000; ++step) {
    // About three steps in five add and two remove, so the index grows by roughly 600 words over
    // the 3000 steps while removals stay frequent. An empty model always adds.
    const bool add = model.words.empty() || rng() % 5 < 3;
    if (add) {
      // Kids are never used twice, so a removed one must not turn up again in a later draw.
      const Kid kid = next++;
      model.words[kid] = RandomAttributes(rng);
      ASSERT_TRUE(index.Add(model.Of(kid)));
    } else {
      auto it = model.words.begin();
      std::advance(it, rng() % model.words.size());
      // Removal needs all the attributes, not just the kid, to find the word's place. It comes
      // before the erase because the erase would destroy both the attributes and the string the
      // season view points into.
      ASSERT_TRUE(index.Remove(model.Of(it->first)));
      model.words.erase(it);
    }
    // The full grid of filters is too much for each step; checking at every 97th, starting with
    // step 0, gives 31 comparisons.
    if (step % 97 != 0) continue;
    ExpectMatchesModel(index, model, "step " + std::to_string(step));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Parts built over separate kid ranges join into one index that answers
// every draw and still finds each word to remove it; overlapping parts do
// not join.
// Before a large file's index is built, draws go by kids: each row the
// filter keeps can come, no other, and a filter that keeps none gives none.
TEST(WordIndex, DrawsByKidsReachExactlyWhatTheFilterKeeps) {
  TempDataFile f;
  Fill(f);
  f.store().DeleteWord("いす", "いす");  // a kid missing in the middle
  // The shared check compares draws by kid with SQL, across the gap left by the deletion.
  testing::ExpectKidDrawsAgreeWithSql(f.store());
}

TEST(WordIndex, PartsJoinIntoOneIndex) {
  std::mt19937 rng(11);
  Model model;
  std::vector<std::unique_ptr<WordIndex>> parts;
  // The ranges are uneven on purpose: two long ones, a pair of kids, and a single kid directly
  // after that pair. They are ascending and do not overlap.
  for (const auto& [first, last] : {std::pair<Kid, Kid>{5, 200}, {230, 231},
                                   {232, 232}, {400, 900}}) {
    parts.push_back(std::make_unique<WordIndex>());
    for (Kid kid = first; kid <= last; ++kid) {
      if (rng() % 4 == 0) continue;  // a gap, as deleted rows leave
      model.words[kid] = RandomAttributes(rng);
      ASSERT_TRUE(parts.back()->Add(model.Of(kid)));
    }
  }
  parts.push_back(std::make_unique<WordIndex>());  // an empty range
  // Join takes over the parts, so the vector must not be used afterwards. The empty part at the
  // end must not make it fail.
  std::unique_ptr<WordIndex> joined = WordIndex::Join(std::move(parts));
  ASSERT_TRUE(joined);
  ExpectMatchesModel(*joined, model, "joined");
  std::vector<Kid> kids;
  for (const auto& [kid, a] : model.words) kids.push_back(kid);
  // The random order takes words from all former parts in turn, so positions must be right across
  // the old borders, not only within one part.
  std::shuffle(kids.begin(), kids.end(), rng);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    ASSERT_TRUE(joined->Remove(model.Of(kids[i]))) << kids[i];
    model.words.erase(kids[i]);
    // Comparing now and then during the removals shows that the words still left keep their
    // places; the size at the end alone would not.
    if (i % 50 == 0) ExpectMatchesModel(*joined, model, "removing");
  }
  EXPECT_EQ(joined->size(), 0);

  // All words of a part have the same attributes, so the two parts below differ only in their
  // kids.
  auto part = [](Kid first, Kid last) {
    auto index = std::make_unique<WordIndex>();
    for (Kid kid = first; kid <= last; ++kid) {
      index->Add(MakeIndexedWord(kid, "かき", 2, 2, std::string_view("名詞"),
                                 std::nullopt));
    }
    return index;
  };
  std::vector<std::unique_ptr<WordIndex>> overlapping;
  // Kid 5 is in both parts, and Join answers with a null pointer instead of an index holding it
  // twice.
  overlapping.push_back(part(1, 5));
  overlapping.push_back(part(5, 9));
  EXPECT_FALSE(WordIndex::Join(std::move(overlapping)));
}

TEST(WordIndex, ARemovalThatDoesNotMatchChangesNothing) {
  WordIndex index;
  // The season word is handed over as a view, so the text lives in a variable that outlasts the
  // index calls.
  const std::string spring = "春";
  IndexedWord w = MakeIndexedWord(5, "いぬ", 2, 2, "名詞", spring);
  ASSERT_TRUE(index.Add(w));
  EXPECT_FALSE(index.Add(w)) << "a kid is in the index once";
  // Each of the three copies differs from the stored word in one attribute only: season, kid or
  // length. A removal that ignored that attribute would succeed by mistake.
  IndexedWord other_season = w;
  other_season.season_word = std::nullopt;
  IndexedWord other_kid = w;
  other_kid.kid = 6;
  IndexedWord other_length = w;
  other_length.chars = 3;
  for (const IndexedWord& wrong : {other_season, other_kid, other_length}) {
    EXPECT_FALSE(index.Remove(wrong));
  }
  EXPECT_EQ(index.size(), 1);
  // The word can still be drawn by its season, so a refused removal did not take it out of some
  // lists and leave it in others.
  EXPECT_EQ(index.CountHaiku(HaikuFilter{2, "春", false}), 1);
  EXPECT_TRUE(index.Remove(w));
  EXPECT_EQ(index.CountShiritori(ShiritoriFilter{}), 0);
}

TEST(WordIndex, AKidBelowTheFirstMovesEveryPlace) {
  WordIndex index;
  // The index starts at kid 50, so the lower kid 3 added next lies before everything it has room
  // for.
  ASSERT_TRUE(
      index.Add(MakeIndexedWord(50, "いぬ", 2, 2, "名詞", std::nullopt)));
  ASSERT_TRUE(
      index.Add(MakeIndexedWord(3, "いか", 2, 2, "名詞", std::nullopt)));
  ShiritoriFilter f;
  f.head = "い";
  // Draws follow the kid and not the order of adding, so 3 comes first.
  EXPECT_EQ(AllOf(index, f), (std::vector<Kid>{3, 50}));
  // Removing 50 shows that its recorded place was moved along when 3 was put in front.
  EXPECT_TRUE(
      index.Remove(MakeIndexedWord(50, "いぬ", 2, 2, "名詞", std::nullopt)));
  EXPECT_EQ(AllOf(index, f), (std::vector<Kid>{3}));
}

}  // namespace
}  // namespace wadorimina::store

namespace wadorimina::store {
namespace {

TEST(WordIndex, BatchQuestionsAnswerAsOneAtATime) {
  TempDataFile f;
  for (const char* r : {"いか", "いす", "いぬ", "かさ", "かめ", "すし"}) {
    f.AddWord(r, r, "名詞");
  }
  // One word that is not a noun makes the two filters for い differ: 4 words in all, 3 of them
  // nouns.
  f.AddWord("いく", "いく", "動詞");
  Store& s = f.store();
  std::vector<ShiritoriFilter> filters;
  // No reading starts with ぬ, so the batch must also return a zero in its proper place.
  for (const char* head : {"い", "か", "す", "ぬ"}) {
    for (bool nouns : {false, true}) {
      ShiritoriFilter filter;
      filter.head = head;
      filter.noun_only = nouns;
      filters.push_back(filter);
    }
  }
  const std::vector<std::int64_t> counts = s.CountShiritoriWordsEach(filters);
  ASSERT_EQ(counts.size(), filters.size());
  // The counts come back in the order of the filters, one for each, and equal the single answers.
  for (std::size_t i = 0; i < filters.size(); ++i) {
    EXPECT_EQ(counts[i], s.CountShiritoriWords(filters[i])) << i;
  }
  // Positions out of range are left out.
  const std::int64_t ks[] = {3, 0, 9, -1, 2};
  // The first filter has the head い and takes any part of speech, so it keeps 4 words at positions
  // 0 to 3. Of the positions asked, 9 and -1 drop out, and 3, 0 and 2 stay in the order given.
  std::vector<Kid> expected;
  for (std::int64_t k : {3, 0, 2}) {
    expected.push_back(*s.ShiritoriWordAt(filters[0], k));
  }
  EXPECT_EQ(s.ShiritoriWordsAt(filters[0], ks), expected);
}

}  // namespace
}  // namespace wadorimina::store
