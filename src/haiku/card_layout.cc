#include "haiku/card_layout.h"

#include <algorithm>
#include <string_view>

#include "reading/utf8.h"

namespace wadorimina::haiku {
namespace {

constexpr double kTop = 70;
constexpr double kPoemBottom = kCardHeight - 210;
constexpr double kSide = 60;
constexpr double kLargestCell = 64;
constexpr double kReadingScale = 0.42;  // of the cell
constexpr double kReadingGap = 0.04;    // between a column and its reading
constexpr double kColumnGap = 0.9;      // between two segments
constexpr double kPictureSide = 110;
constexpr double kNameSize = 30;
constexpr double kFooterGap = 24;

constexpr std::u32string_view kTurned =
    U"ー～〜－―‐…‥（）「」『』【】〈〉《》〔〕［］｛｝＜＞＝→←";
constexpr std::u32string_view kSmall =
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
constexpr std::u32string_view kCommas = U"、。，．";

}  // namespace

GlyphForm VerticalForm(char32_t c) {
  if (kCommas.find(c) != std::u32string_view::npos) return GlyphForm::kComma;
  if (kSmall.find(c) != std::u32string_view::npos) return GlyphForm::kSmall;
  if (kTurned.find(c) != std::u32string_view::npos) return GlyphForm::kTurned;
  // Half-width letters, digits and signs lie on their side in a vertical
  // line; a blank stays a blank.
  if (c > U' ' && c < 0x7F) return GlyphForm::kTurned;
  return GlyphForm::kUpright;
}

CardLayout LayOutCard(const Poem& poem) {
  CardLayout card;
  std::u32string texts[3];
  std::u32string readings[3];
  bool has_reading[3];
  std::size_t most = 1;
  for (int i = 0; i < 3; ++i) {
    texts[i] = reading::ToU32(poem.lines[i].text);
    readings[i] = reading::ToU32(poem.lines[i].reading);
    has_reading[i] = !readings[i].empty() && readings[i] != texts[i];
    // Column i begins i cells down.
    most = std::max(most, texts[i].size() + static_cast<std::size_t>(i));
  }

  const double area = kPoemBottom - kTop;
  // Three columns with their readings fit across the card at any cell.
  const double cell = std::min(kLargestCell, area / static_cast<double>(most));
  const double small = cell * kReadingScale;
  const double span = cell * (1 + kReadingGap + kReadingScale);
  const double step = span + cell * kColumnGap;

  for (int i = 0; i < 3; ++i) {
    const double centre = kCardWidth / 2.0 + (1 - i) * step;
    const double left = centre - span / 2;
    const double main_x =
        has_reading[i] ? left + small + cell * kReadingGap + cell / 2 : centre;
    const double top = kTop + i * cell;
    for (std::size_t k = 0; k < texts[i].size(); ++k) {
      card.glyphs.push_back({reading::ToU8(texts[i][k]), main_x,
                             top + (k + 0.5) * cell, cell,
                             VerticalForm(texts[i][k]), i, false});
    }
    if (!has_reading[i]) continue;
    // The reading runs beside its column, centred on it, and is pressed
    // closer when it would run past the poem's area.
    const double n = static_cast<double>(readings[i].size());
    const double pitch_r = std::min(small, (kPoemBottom - top) / n);
    const double length = texts[i].size() * cell;
    const double start = top + std::max(0.0, (length - n * pitch_r) / 2);
    const double run_top = std::min(start, kPoemBottom - n * pitch_r);
    for (std::size_t k = 0; k < readings[i].size(); ++k) {
      card.glyphs.push_back({reading::ToU8(readings[i][k]), left + small / 2,
                             run_top + (k + 0.5) * pitch_r, pitch_r,
                             VerticalForm(readings[i][k]), i, true});
    }
  }

  // Below the poem: the picture, then the name, centred together.
  card.season = poem.season;
  card.name_text = poem.poet;
  card.name_size = kNameSize;
  const double name_width =
      std::min(kCardWidth - 2 * kSide - kPictureSide - kFooterGap,
               kNameSize * static_cast<double>(std::max<std::size_t>(
                               1, reading::CharCount(poem.poet))));
  const double footer_width = kPictureSide + kFooterGap + name_width;
  const double footer_left = (kCardWidth - footer_width) / 2;
  const double footer_top = kPoemBottom + 40;
  card.picture = {footer_left, footer_top, kPictureSide, kPictureSide};
  card.name = {footer_left + kPictureSide + kFooterGap,
               footer_top + (kPictureSide - kNameSize * 1.5) / 2, name_width,
               kNameSize * 1.5};
  return card;
}

}  // namespace wadorimina::haiku
