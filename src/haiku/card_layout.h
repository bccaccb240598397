// Where everything of a poem's picture card goes: the poem written
// vertically, one column per segment from right to left, each with its
// reading beside it in small kana, and below them the season's picture
// and the poet's name. Plain numbers, so that the layout is tested without
// painting; card_picture.h paints it. No widgets here.
#pragma once

#include <string>
#include <vector>

#include "haiku/notebook.h"

namespace wadorimina::haiku {

inline constexpr int kCardWidth = 600;
inline constexpr int kCardHeight = 900;

// How a character stands in a vertical line.
enum class GlyphForm {
  kUpright,
  kTurned,  // a quarter turn clockwise: ー, ～, brackets, Latin letters
  kSmall,   // small kana, toward the upper right of their cell
  kComma,   // 、 and 。, in the upper right corner of their cell
};

GlyphForm VerticalForm(char32_t c);

struct CardGlyph {
  std::string ch;
  double x = 0;  // centre of its square cell
  double y = 0;
  double size = 0;  // side of the cell, in pixels; also the font's em
  GlyphForm form = GlyphForm::kUpright;
  int segment = 0;  // 0 (right) to 2 (left)
  bool reading = false;
};

struct CardBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct CardLayout {
  int width = kCardWidth;
  int height = kCardHeight;
  std::vector<CardGlyph> glyphs;
  CardBox picture;
  std::string season;
  CardBox name;
  std::string name_text;
  double name_size = 0;
};

// Characters shrink together when a long segment would not fit; every
// column begins one cell lower than the one to its right, as the haiku
// screen indents its lines. A segment read as it is written gets no
// reading beside it.
CardLayout LayOutCard(const Poem& poem);

}  // namespace wadorimina::haiku
