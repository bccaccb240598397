#include "edict_words/edict_entry.h"

#include <gtest/gtest.h>

namespace wadorimina::edict_words {
namespace {

Choices TestChoices() {
  return {WordSet::Parse("# a comment\n殺す\n惚け\tぼけ\n\n"),
          WordSet::Parse("縫いぐるみ\tぬいぐるみ\n")};
}

TEST(MapLine, TakesCommonEntries) {
  struct {
    const char* line;
    const char* word;
    const char* reading;
    const char* part_of_speech;
  } kCases[] = {
      {"犬 [いぬ] /(n) (1) dog (Canis (lupus) familiaris)/(n) (2) (derog?) "
       "snoop/(P)/",
       "犬", "いぬ", "名詞"},
      // A katakana headword is its own writing; the reading turns hiragana.
      {"コーヒー /(n) coffee (dut: koffie)/(P)/", "コーヒー", "こーひー",
       "名詞"},
      {"今日は [こんにちは] /(int) (uk) hello/good day/(P)/", "今日は",
       "こんにちは", "独立語"},
      {"歩く [あるく] /(v5k,vi) to walk/(P)/", "歩く", "あるく", "動詞"},
      {"赤い [あかい] /(adj-i) red/(P)/", "赤い", "あかい", "形容詞"},
      {"静か [しずか] /(adj-na) quiet/(P)/", "静か", "しずか", "形容動詞"},
      {"ゆっくり /(adv,adv-to,vs) (on-mim) slowly/(P)/", "ゆっくり", "ゆっくり",
       "副詞"},
      {"しかし /(conj) however/(P)/", "しかし", "しかし", "接続詞"},
      {"彼 [かれ] /(pn) he/him/(n) (2) boyfriend/(P)/", "彼", "かれ", "代名詞"},
      // The part of speech comes after head tags such as (iK).
      {"端たない [はしたない] /(iK) (adj-i) (uk) improper/(P)/", "端たない",
       "はしたない", "形容詞"},
      // A set phrase that is also a noun counts as a noun.
      {"ほんの少し [ほんのすこし] /(exp,n,adv) just a little/(P)/",
       "ほんの少し", "ほんのすこし", "名詞"},
      // Uncommon, but on the extra list.
      {"縫いぐるみ [ぬいぐるみ] /(n) (uk) stuffed toy/", "縫いぐるみ",
       "ぬいぐるみ", "名詞"},
  };
  const Choices choices = TestChoices();
  for (const auto& c : kCases) {
    const Mapped m = MapLine(c.line, choices);
    ASSERT_EQ(m.verdict, Verdict::kTaken) << c.line;
    EXPECT_EQ(m.word.word, c.word) << c.line;
    EXPECT_EQ(m.word.reading, c.reading) << c.line;
    EXPECT_EQ(m.word.part_of_speech, c.part_of_speech) << c.line;
  }
}

TEST(MapLine, LeavesOutUnsuitableAndUnusableEntries) {
  struct {
    const char* line;
    Verdict verdict;
  } kCases[] = {
      {"猫 [ねこ] /(n) cat/", Verdict::kNotCommon},
      // One marked sense is enough, wherever it stands.
      {"ちくしょう /(int) (1) damn it/(n) (2) (vulg) beast/(P)/",
       Verdict::kUnsuitable},
      {"ちび /(n) (derog) small child/(P)/", Verdict::kUnsuitable},
      {"めくら /(n,adj-no) (sens) blindness/(P)/", Verdict::kUnsuitable},
      {"えっち /(adj-na,n) (X) lewd/(P)/", Verdict::kUnsuitable},
      {"殺す [ころす] /(v5s,vt) to kill/(P)/", Verdict::kExcluded},
      {"惚け [ぼけ] /(n) (uk) fool/(P)/", Verdict::kExcluded},
      {"を /(prt) indicates direct object of action/(P)/",
       Verdict::kNoWordClass},
      {"でしょう /(exp) it seems/(P)/", Verdict::kNoWordClass},
      {"ヴァイオリン /(n) violin/(P)/", Verdict::kBadReading},
      {"１０月 [じゅうがつ] /(n) October/(P)/", Verdict::kDigitWriting},
      {"no slash here", Verdict::kMalformed},
  };
  const Choices choices = TestChoices();
  for (const auto& c : kCases) {
    EXPECT_EQ(MapLine(c.line, choices).verdict, c.verdict) << c.line;
  }
}

TEST(MapLine, ExclusionWithReadingSparesOtherReadings) {
  const Mapped m =
      MapLine("惚け [ほうけ] /(n) absent-mindedness/(P)/", TestChoices());
  EXPECT_EQ(m.verdict, Verdict::kTaken);
}

TEST(MapPartOfSpeech, StrongTagsWinOverWeakOnes) {
  struct {
    const char* tags;
    const char* expected;  // nullptr: a grammar word
  } kCases[] = {
      {"n,vs", "名詞"},         {"adj-no,adj-na,n", "名詞"},
      {"adj-na,n", "形容動詞"}, {"adv,n", "副詞"},
      {"exp,v5r", "動詞"},      {"adj-f,adv", "副詞"},
      {"adj-f", "連体詞"},      {"adj-pn", "連体詞"},
      {"n-pr", "固有名詞"},     {"vs-i", "動詞"},
      {"v1,vt", "動詞"},        {"n,n-suf", "名詞"},
      {"suf,ctr", nullptr},     {"exp", nullptr},
      {"aux-v", nullptr},       {"n-pref", nullptr},
      {"vulg", nullptr},
  };
  for (const auto& c : kCases) {
    const auto label = MapPartOfSpeech(c.tags);
    if (c.expected == nullptr) {
      EXPECT_FALSE(label.has_value()) << c.tags;
    } else {
      EXPECT_EQ(label.value_or("(none)"), c.expected) << c.tags;
    }
  }
}

}  // namespace
}  // namespace wadorimina::edict_words
