#include "pictures/picture_match.h"

#include <gtest/gtest.h>

namespace wadorimina::pictures {
namespace {

// A few entries as CLDR's Japanese files write them.
constexpr char kXml[] = R"(<ldml><annotations>
		<annotation cp="🦶">足 | 足首 | 蹴る</annotation>
		<annotation cp="🦶" type="tts">足</annotation>
		<annotation cp="🦿">アクセシビリティ | 人工装具 | 義足 | 脚 | 足</annotation>
		<annotation cp="🦿" type="tts">義足</annotation>
		<annotation cp="🕷">クモ | 虫</annotation>
		<annotation cp="🕷" type="tts">クモ</annotation>
		<annotation cp="☁">雲 | 天気</annotation>
		<annotation cp="☁" type="tts">雲</annotation>
		<annotation cp="🍎">アップル | りんご | 果物 | 赤リンゴ</annotation>
		<annotation cp="🍎" type="tts">赤リンゴ</annotation>
		<annotation cp="🐕">イヌ | ペット &amp; 犬</annotation>
		<annotation cp="🐕" type="tts">イヌ</annotation>
</annotations></ldml>)";

// The derived file adds skin tones, which the plain emoji stands for.
constexpr char kDerived[] = R"(
		<annotation cp="👋🏻">手 | 振る | 明るい肌</annotation>
		<annotation cp="👋🏻" type="tts">手を振る: 明るい肌</annotation>
		<annotation cp="🍎">赤</annotation>)";

std::vector<Annotation> Annotations() {
  std::vector<Annotation> a;
  ReadAnnotations(kXml, a);
  ReadAnnotations(kDerived, a);
  return a;
}

TEST(ReadAnnotations, TakesNamesAndKeywordsAndSkipsSkinTones) {
  const auto a = Annotations();
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[0].emoji, "🦶");
  EXPECT_EQ(a[0].name, "足");
  EXPECT_EQ(a[0].keywords, (std::vector<std::string>{"足", "足首", "蹴る"}));
  // Entities are decoded; a keyword from the derived file is added.
  EXPECT_EQ(a[5].keywords, (std::vector<std::string>{"イヌ", "ペット & 犬"}));
  EXPECT_EQ(a[4].keywords.back(), "赤");
}

std::vector<Proposal> ProposalsFor(const std::vector<Noun>& nouns,
                                   const Readings& readings = {}) {
  return Propose(nouns, Annotations(), readings);
}

TEST(Propose, MatchesNamesBeforeKeywordsByWritingOrReading) {
  const auto p =
      ProposalsFor({{"足", "あし"}, {"りんご", "りんご"}, {"くも", "くも"}});
  ASSERT_EQ(p.size(), 4u);
  // 足 is the foot's name and a keyword of the mechanical leg: name first.
  EXPECT_EQ(p[0].emoji, "🦶");
  EXPECT_EQ(p[0].how, MatchKind::kName);
  EXPECT_EQ(p[1].emoji, "🦿");
  EXPECT_EQ(p[1].how, MatchKind::kKeyword);
  EXPECT_EQ(p[2].emoji, "🍎");
  EXPECT_EQ(p[2].term, "りんご");
  // クモ in katakana stands for the reading くも.
  EXPECT_EQ(p[3].emoji, "🕷");
  EXPECT_EQ(p[3].term, "クモ");
}

TEST(Propose, FindsKanjiNamesThroughDictionaryReadings) {
  // Children's books write 雲 in kana; the spider's name matches the same
  // reading, so the word has two candidates.
  const auto p = ProposalsFor({{"くも", "くも"}}, {{"雲", "くも"}});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].emoji, "🕷");
  EXPECT_EQ(p[1].emoji, "☁");
}

TEST(Propose, LeavesOutKeywordsSharedByManyEmoji) {
  std::vector<Annotation> many;
  for (int i = 0; i <= static_cast<int>(kMostEmojiPerKeyword); ++i) {
    many.push_back({"e" + std::to_string(i), "名" + std::to_string(i), {"顔"}});
  }
  EXPECT_TRUE(Propose({{"顔", "かお"}}, many).empty());
  many.pop_back();
  EXPECT_EQ(Propose({{"顔", "かお"}}, many).size(), kMostEmojiPerKeyword);
}

TEST(Choose, KeepsOnlyJudgedProposalsAndPutsHandMadePairsFirst) {
  const std::vector<Proposal> proposals = ProposalsFor(
      {{"足", "あし"}, {"くも", "くも"}, {"りんご", "りんご"}, {"犬", "いぬ"}},
      {{"雲", "くも"}});
  Judgements j;
  j.kept = {{"足", "あし", "🦶"}, {"くも", "くも", "☁"}};
  // The keyword match that a child would not name with the word.
  j.left_out = {{"足", "あし", "🦿"}, {"くも", "くも", "🕷"}};
  j.extra = {{"わんちゃん", "わんちゃん", "🐶"}, {"犬", "いぬ", "🐶"}};
  const Chosen c = Choose(proposals, j);
  std::vector<std::string> got;
  for (const Choice& x : c.pictures) {
    got.push_back(x.word + "/" + x.reading + "=" + x.emoji);
  }
  // 犬's keyword match 🐕 is neither kept nor refused: it waits for review,
  // and the hand-made pair stands meanwhile.
  EXPECT_EQ(got,
            (std::vector<std::string>{"くも/くも=☁", "わんちゃん/わんちゃん=🐶",
                                      "犬/いぬ=🐶", "足/あし=🦶"}));
  std::vector<std::string> unjudged;
  for (const Proposal& p : c.unjudged) unjudged.push_back(p.word + p.emoji);
  EXPECT_EQ(unjudged, (std::vector<std::string>{"りんご🍎", "犬🐕"}));
}

TEST(ParsePictureLines, SkipsCommentsAndShortLines) {
  const auto rows = ParsePictureLines(
      "# "
      "note\n子犬\tこいぬ\t🐶\r\n\nひとつ\tだけ\n足\tあし\t🦶\textra"
      "\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (PictureKey{"子犬", "こいぬ", "🐶"}));
  EXPECT_EQ(rows[1], (PictureKey{"足", "あし", "🦶"}));
}

}  // namespace
}  // namespace wadorimina::pictures
