// The card's layout: vertical columns from right to left, readings beside
// them, everything on the card, the picture and the name below the poem.
#include "haiku/card_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reading/utf8.h"

namespace wadorimina::haiku {
namespace {

using namespace std::chrono_literals;

Poem MakePoem(const char* a, const char* ra, const char* b, const char* rb,
              const char* c, const char* rc) {
  return {2026y / 12 / 20, "ぽりん", "冬", {{{a, ra}, {b, rb}, {c, rc}}}};
}

std::vector<CardGlyph> Of(const CardLayout& card, int segment, bool reading) {
  std::vector<CardGlyph> out;
  for (const CardGlyph& g : card.glyphs) {
    if (g.segment == segment && g.reading == reading) out.push_back(g);
  }
  return out;
}

std::string Joined(const std::vector<CardGlyph>& glyphs) {
  std::string text;
  for (const CardGlyph& g : glyphs) text += g.ch;
  return text;
}

// What every card must hold, whatever its poem.
void ExpectWellFormed(const Poem& poem) {
  const CardLayout card = LayOutCard(poem);
  EXPECT_EQ(card.width, kCardWidth);
  EXPECT_EQ(card.height, kCardHeight);
  double lowest = 0;
  double column_x[3];
  for (int s = 0; s < 3; ++s) {
    const auto text = Of(card, s, false);
    // Every character of the segment, in order, one below the other in
    // one column.
    ASSERT_EQ(Joined(text), poem.lines[s].text) << s;
    ASSERT_FALSE(text.empty());
    column_x[s] = text[0].x;
    for (std::size_t k = 0; k < text.size(); ++k) {
      EXPECT_DOUBLE_EQ(text[k].x, column_x[s]);
      if (k > 0) {
        EXPECT_GE(text[k].y - text[k - 1].y, text[k].size - 1e-9);
      }
    }
    const auto reading = Of(card, s, true);
    if (poem.lines[s].reading == poem.lines[s].text) {
      EXPECT_TRUE(reading.empty()) << s;
    } else {
      EXPECT_EQ(Joined(reading), poem.lines[s].reading) << s;
      for (std::size_t k = 0; k < reading.size(); ++k) {
        // Beside its column, on the left, smaller, top to bottom.
        EXPECT_LT(reading[k].x, column_x[s]);
        EXPECT_LT(reading[k].size, text[0].size);
        if (k > 0) {
          EXPECT_GT(reading[k].y, reading[k - 1].y);
        }
      }
    }
    // Each column begins lower than the one to its right.
    if (s > 0) {
      EXPECT_GT(text[0].y, Of(card, s - 1, false)[0].y);
    }
  }
  EXPECT_GT(column_x[0], column_x[1]);
  EXPECT_GT(column_x[1], column_x[2]);
  for (const CardGlyph& g : card.glyphs) {
    EXPECT_GE(g.x - g.size / 2, 0) << g.ch;
    EXPECT_LE(g.x + g.size / 2, card.width) << g.ch;
    EXPECT_GE(g.y - g.size / 2, 0) << g.ch;
    lowest = std::max(lowest, g.y + g.size / 2);
  }
  for (const CardBox& box : {card.picture, card.name}) {
    EXPECT_GE(box.y, lowest);
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, card.width);
    EXPECT_LE(box.y + box.height, card.height);
  }
  // Side by side: the picture on the left of the name.
  EXPECT_LE(card.picture.x + card.picture.width, card.name.x);
  EXPECT_EQ(card.season, poem.season);
  EXPECT_EQ(card.name_text, poem.poet);
}

TEST(CardLayoutTest, PoemsOfEveryShapeFitTheCard) {
  const Poem poems[] = {
      MakePoem("雪だるま", "ゆきだるま", "誕生日会", "たんじょうびかい",
               "雪だるま", "ゆきだるま"),
      MakePoem("ちょこれーと", "ちょこれーと", "かまきり の まつり",
               "かまきり の まつり", "あ", "あ"),
      // Two long writings in the middle: the characters shrink to fit.
      MakePoem("春", "はる",
               "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末",
               "じゅげむじゅげむごこうのすりきれかいじゃりすいぎょのすいぎょう"
               "まつうんらいまつふうらいまつ",
               "ＡＢＣ", "えーびーしー"),
  };
  for (const Poem& poem : poems) {
    SCOPED_TRACE(poem.lines[1].text);
    ExpectWellFormed(poem);
  }
  // The long one is written smaller than the short one.
  EXPECT_LT(Of(LayOutCard(poems[2]), 1, false)[0].size,
            Of(LayOutCard(poems[0]), 1, false)[0].size);
}

TEST(CardLayoutTest, CharactersTakeTheirVerticalForms) {
  const struct {
    char32_t c;
    GlyphForm form;
  } cases[] = {
      {U'あ', GlyphForm::kUpright}, {U'雪', GlyphForm::kUpright},
      {U'Ａ', GlyphForm::kUpright},  // full width stands upright
      {U'ー', GlyphForm::kTurned},  {U'～', GlyphForm::kTurned},
      {U'「', GlyphForm::kTurned},  {U'a', GlyphForm::kTurned},
      {U'5', GlyphForm::kTurned},   {U' ', GlyphForm::kUpright},
      {U'ゃ', GlyphForm::kSmall},   {U'ッ', GlyphForm::kSmall},
      {U'っ', GlyphForm::kSmall},   {U'、', GlyphForm::kComma},
      {U'。', GlyphForm::kComma},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VerticalForm(c.c), c.form) << reading::ToU8(c.c);
  }
  const CardLayout card = LayOutCard(
      MakePoem("コーヒー", "こーひー", "ちゃわん", "ちゃわん", "ああ", "ああ"));
  EXPECT_EQ(Of(card, 0, false)[1].form, GlyphForm::kTurned);
  EXPECT_EQ(Of(card, 1, false)[1].form, GlyphForm::kSmall);
}

}  // namespace
}  // namespace wadorimina::haiku
