#include "edict_words/child_writing.h"

#include <gtest/gtest.h>

#include "reading/utf8.h"

namespace wadorimina::edict_words {
namespace {

// KANJIDIC's own lines for the kanji of the cases below.
constexpr const char* kKanjidic =
    "# KANJIDIC\n"
    "車 3c56 U8eca B159 G1 S7 シャ くるま T1 くら {car}\n"
    "椅 3056 U6905 B75 G8 S12 イ {chair}\n"
    "子 3b52 U5b50 B39 G1 S3 シ ス ツ こ -こ ね {child}\n"
    "自 3c2b U81ea B132 G2 S6 ジ シ みずか.ら {oneself}\n"
    "転 453e U8ee2 B159 G3 S11 テン ころ.がる {revolve}\n"
    "消 3e43 U6d88 B85 G3 S10 ショウ き.える け.す {extinguish}\n"
    "本 4b5c U672c B75 G1 S5 ホン もと {book}\n"
    "箱 4822 U7bb1 B118 G3 S15 ソウ はこ {box}\n"
    "人 3f4d U4eba B9 G1 S2 ジン ニン ひと {person}\n"
    "学 3358 U5b66 B39 G1 S8 ガク まな.ぶ {study}\n"
    "校 3b3b U6821 B75 G1 S10 コウ キョウ {school}\n"
    "紫 3b67 U7d2b B120 G8 S12 シ むらさき {purple}\n"
    "陽 4d5b U967d B170 G3 S12 ヨウ ひ {sunshine}\n"
    "花 3256 U82b1 B140 G1 S7 カ ケ はな {flower}\n"
    "歯 3b75 U6b6f B211 G3 S12 シ よわい は {tooth}\n"
    "水 3f65 U6c34 B85 G1 S4 スイ みず {water}\n"
    "蒸 3e78 U84b8 B140 G6 S13 ジョウ む.す {steam}\n"
    "気 352a U6c17 B84 G1 S6 キ ケ いき {spirit}\n"
    "観 3451 U89b3 B147 G4 S18 カン み.る {view}\n"
    "光 3977 U5149 B10 G2 S6 コウ ひか.る ひかり {light}\n"
    "鉄 4534 U9244 B167 G3 S13 テツ くろがね {iron}\n"
    "砲 4b24 U7832 B112 G8 S10 ホウ つつ {cannon}\n";

Lexicon TestLexicon() {
  Lexicon lexicon;
  for (const auto& [word, reading] : {std::pair{"椅子", "いす"},
                                      {"自転", "じてん"},
                                      {"車", "くるま"},
                                      {"車", "しゃ"},
                                      {"本", "ほん"}}) {
    lexicon[reading::ToU32(word)].push_back(reading::ToU32(reading));
  }
  return lexicon;
}

TEST(KanjiTable, GradesAndReadingsFromKanjidic) {
  const KanjiTable kanji = KanjiTable::ParseKanjidic(kKanjidic);
  EXPECT_TRUE(kanji.IsTaught(U'車'));
  EXPECT_TRUE(kanji.IsTaught(U'自'));
  EXPECT_FALSE(kanji.IsTaught(U'転')) << "grade 3";
  EXPECT_FALSE(kanji.IsTaught(U'椅')) << "secondary school";
  EXPECT_FALSE(kanji.IsTaught(U'林')) << "not in the table";
  ASSERT_NE(kanji.Find(U'消'), nullptr);
  // Katakana on readings in hiragana, okurigana and affix marks dropped;
  // name readings (after T1) left out.
  const std::vector<std::u32string> expected = {U"しょう", U"き", U"け"};
  EXPECT_EQ(kanji.Find(U'消')->readings, expected);
  EXPECT_EQ(kanji.Find(U'車')->readings.size(), 2u);
  const std::string table = kanji.GradeTable();
  EXPECT_LT(table.find("車\t1\n"), table.find("自\t2\n")) << "by grade";
  EXPECT_NE(table.find("転\t3\n"), std::string::npos);
  EXPECT_EQ(table.find("椅"), std::string::npos) << "grades 1 to 6 only";
}

TEST(ChildWriting, KanjiOfTheFirstTwoGradesOnly) {
  const KanjiTable kanji = KanjiTable::ParseKanjidic(kKanjidic);
  const Lexicon lexicon = TestLexicon();
  struct {
    const char* word;
    const char* kana;
    bool usually_kana;
    const char* expected;
  } kCases[] = {
      {"学校", "がっこう", false, "学校"},
      // The compound is cut into its dictionary words first.
      {"車椅子", "くるまいす", false, "車いす"},
      // A kanji beside kana put in stays only in its native reading, as a
      // word of its own: one script for a Sino-Japanese word.
      {"自転車", "じてんしゃ", false, "じてんしゃ"},
      {"水蒸気", "すいじょうき", false, "すいじょうき"},
      {"観光", "かんこう", false, "かんこう"},
      {"水鉄砲", "みずでっぽう", false, "水でっぽう"},
      // A voiced kanji reading, and the katakana of a loanword kept.
      {"本箱", "ほんばこ", false, "ほんばこ"},
      {"消しゴム", "けしゴム", false, "けしゴム"},
      {"歯ブラシ", "はブラシ", false, "はブラシ"},
      // Usually written in kana, in the kana the dictionary gives.
      {"林檎", "りんご", true, "りんご"},
      {"燐寸", "マッチ", true, "マッチ"},
      // 々 and a reading that no kanji of it gives: kana as a whole.
      {"人々", "ひとびと", false, "ひとびと"},
      {"紫陽花", "あじさい", false, "あじさい"},
      // A taught kanji in a rare one-sound reading goes with its neighbour;
      // one in which it is a word by itself stays (車 しゃ above).
      {"椅子", "いす", false, "いす"},
      // Not kana nor kanji at all.
      {"Ｔシャツ", "ティーシャツ", false, "ティーシャツ"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ChildWriting(c.word, c.kana, c.usually_kana, kanji, &lexicon),
              c.expected)
        << c.word;
  }
}

TEST(ChildWriting, WithoutALexiconGoesKanjiByKanji) {
  const KanjiTable kanji = KanjiTable::ParseKanjidic(kKanjidic);
  // 椅子 matched as い子 leaves 子 in its Sino reading beside kana.
  EXPECT_EQ(ChildWriting("自転車", "じてんしゃ", false, kanji), "じてんしゃ");
  EXPECT_EQ(ChildWriting("車椅子", "くるまいす", false, kanji), "くるまいす");
}

TEST(IsChildWriting, KanaTheLongVowelMarkAndTaughtKanji) {
  const KanjiTable kanji = KanjiTable::ParseKanjidic(kKanjidic);
  EXPECT_TRUE(IsChildWriting("車いす", kanji));
  EXPECT_TRUE(IsChildWriting("コーヒー", kanji));
  EXPECT_FALSE(IsChildWriting("自転車", kanji));
  EXPECT_FALSE(IsChildWriting("人々", kanji));
  EXPECT_FALSE(IsChildWriting("Ｔシャツ", kanji));
}

}  // namespace
}  // namespace wadorimina::edict_words
