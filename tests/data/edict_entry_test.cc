/*
 * Runs single dictionary lines through MapLine, which gives a verdict and, for a taken line, a
 * word with its reading and part of speech. ForChild works on that result with its own pair of
 * lists and a kanji table, so its test maps the line first. BuildLexicon gets a whole text of
 * several lines, and MapPartOfSpeech gets bare tag lists. Tests with a case table add the line or
 * the tags to their failure messages, because one loop runs through all the cases.
 */
#include "edict_words/edict_entry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reading/utf8.h"

namespace wadorimina::edict_words {
namespace {

// The first set leaves entries out; the second lets in entries that lack the (P) mark. 殺す is
// listed without a reading, 惚け only for the reading ぼけ, and the tests below rely on that
// difference.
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
    // A wrong verdict ends the test here, because the word's fields are worth comparing only for a
    // taken line. A wrong field lets the loop go on to the next case.
    ASSERT_EQ(m.verdict, Verdict::kTaken) << c.line;
    EXPECT_EQ(m.word.word, c.word) << c.line;
    EXPECT_EQ(m.word.reading, c.reading) << c.line;
    EXPECT_EQ(m.word.part_of_speech, c.part_of_speech) << c.line;
  }
}

// Apart from 猫 and the line without a slash, the entries carry (P), so their verdicts cannot come
// from a missing mark. 縫いぐるみ above is as unmarked as 猫 and is taken only through the extra list.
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

// TestChoices leaves out 惚け only as ぼけ. The same writing read ほうけ must be taken, so a lookup by
// writing alone would fail here.
TEST(MapLine, ExclusionWithReadingSparesOtherReadings) {
  const Mapped m =
      MapLine("惚け [ほうけ] /(n) absent-mindedness/(P)/", TestChoices());
  EXPECT_EQ(m.verdict, Verdict::kTaken);
}

// The kanji of the lines below, in KANJIDIC's own form.
KanjiTable TestKanji() {
  // The G field holds the school grade, G3 for 消; 檎 has none. A dot in a reading parts what the
  // kanji itself covers from the kana written after it, as in け.す.
  return KanjiTable::ParseKanjidic(
      "林 4e53 U6797 B75 G1 S8 リン はやし {grove}\n"
      "檎 5a72 U6a8e B75 S17 キン ゴ ゴン {apple}\n"
      "消 3e43 U6d88 B85 G3 S10 ショウ き.える け.す {extinguish}\n"
      "往 317d U5f80 B60 G5 S8 オウ い.く {journey}\n"
      "診 3f47 U8a3a B149 G8 S12 シン み.る {checkup}\n"
      "犬 3824 U72ac B94 G1 S4 ケン いぬ {dog}\n");
}

TEST(ForChild, WritesKeptWordsAsChildrensBooksDo) {
  // Words to keep come first, words to leave out second. The list reads 消しゴム as けしごむ while the
  // dictionary line has けしゴム, so the match has to be made on the hiragana reading that MapLine
  // produces.
  const ChildChoices choices = {
      WordSet::Parse("林檎\tりんご\n消しゴム\tけしごむ\n往診\tおうしん\n"
                     "犬\tいぬ\n"),
      WordSet::Parse("犬\tいぬ\n")};
  const KanjiTable kanji = TestKanji();
  struct {
    const char* line;
    ChildVerdict verdict;
    const char* word;  // when kept
  } kCases[] = {
      // Usually written in kana: the kana, although 林 is taught.
      {"林檎 [りんご] /(n) (uk) apple (fruit or tree)/(P)/",
       ChildVerdict::kKept, "りんご"},
      // 消 is taught in grade 3: its part of the reading instead.
      {"消しゴム [けしゴム] /(n) eraser/rubber/(P)/", ChildVerdict::kKept,
       "けしゴム"},
      // A medical word stays out, even on the list of words kept.
      {"往診 [おうしん] /(n,vs) (med) doctor's visit to a patient/(P)/",
       ChildVerdict::kSpecialist, nullptr},
      {"御座る [ござる] /(v5aru,vi) (arch) (hon) to be/(P)/",
       ChildVerdict::kOldOrFormal, nullptr},
      // On both lists: left out wins.
      {"犬 [いぬ] /(n) dog/(P)/", ChildVerdict::kLeftOut, nullptr},
      {"猫 [ねこ] /(n) cat/(P)/", ChildVerdict::kUnjudged, nullptr},
  };
  for (const auto& c : kCases) {
    // With empty lists nothing is excluded or let in specially, so the lines below need their (P)
    // to be taken, and the verdict under test is ForChild's alone.
    const Mapped m = MapLine(c.line, Choices{});
    ASSERT_EQ(m.verdict, Verdict::kTaken) << c.line;
    const ChildEntry entry = ForChild(m, choices, kanji, nullptr);
    EXPECT_EQ(entry.verdict, c.verdict) << c.line;
    if (c.word != nullptr) {
      EXPECT_EQ(entry.word.word, c.word) << c.line;
      // The writing may change for children but the reading does not: けしゴム is still read けしごむ.
      EXPECT_EQ(entry.word.reading, m.word.reading) << c.line;
      // This fits because both kept cases are nouns; a kept verb would need an expected value of
      // its own in the table.
      EXPECT_EQ(entry.word.part_of_speech, "名詞") << c.line;
    }
  }
}

TEST(MapLine, KeepsTheFirstSenseForTheChildVocabulary) {
  const Mapped m = MapLine(
      "燐寸 [マッチ] /(n) (uk) match/(n) (2) (comp) match (of a search)/(P)/",
      Choices{});
  ASSERT_EQ(m.verdict, Verdict::kTaken);
  // The bracketed reading is held twice: kana keeps its katakana, while word.reading is turned
  // into hiragana.
  EXPECT_EQ(m.kana, "マッチ");
  EXPECT_EQ(m.word.reading, "まっち");
  EXPECT_TRUE(m.usually_kana);
  EXPECT_EQ(m.gloss, "match");
  // A field tag of a later sense is not the word's field.
  EXPECT_EQ(std::count(m.tags.begin(), m.tags.end(), "comp"), 0);
}

TEST(BuildLexicon, KanjiWordsOfTodaysLanguage) {
  // The second 車 line has no (P) and still adds しゃ, so the lexicon is not limited to common
  // entries. Readings of one word are expected in the order of their lines.
  const Lexicon lexicon = BuildLexicon(
      "　？？？ /EDICT header/\n"
      "椅子 [いす] /(n) chair/(P)/\n"
      "車 [くるま] /(n) car/(P)/\n"
      "車 [しゃ] /(n,n-suf) car/vehicle/\n"
      "子 [す] /(suf) (arch) (hon) suffix used after a name/\n"
      "消しゴム [けしゴム] /(n) eraser/(P)/\n");
  // A word that is absent gives an empty list, so the two checks for empty readings need no lookup
  // that could fail.
  auto readings = [&](const char* word) {
    const auto it = lexicon.find(reading::ToU32(word));
    return it == lexicon.end() ? std::vector<std::u32string>{} : it->second;
  };
  EXPECT_EQ(readings("椅子"), std::vector<std::u32string>{U"いす"});
  EXPECT_EQ(readings("車"), (std::vector<std::u32string>{U"くるま", U"しゃ"}));
  EXPECT_TRUE(readings("子").empty()) << "archaic";
  EXPECT_TRUE(readings("消しゴム").empty()) << "not kanji only";
}

// The order of the tags does not settle the label alone: adj-f,adv gives the adverb although adj-f
// comes first, and exp,v5r gives the verb. Yet adj-na,n and adj-no,adj-na,n differ, so a change to
// the ranking should be tried against all these rows.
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
      // A missing label is compared as "(none)", which fails with a readable message instead of
      // reading an empty optional.
      EXPECT_EQ(label.value_or("(none)"), c.expected) << c.tags;
    }
  }
}

}  // namespace
}  // namespace wadorimina::edict_words
