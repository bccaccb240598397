/*
 * Paints a finished card layout into an image and writes it as a PNG. Positions and sizes come
 * from LayOutCard; RenderCard puts down the paper and border first, then the glyphs, the season's
 * picture and the poet's name. Fonts are used throughout, so a QGuiApplication must exist before
 * any of it is called.
 */
#include "haiku/card_picture.h"

#include <QFontDatabase>
#include <QPainter>

#include "haiku/season_pictures.h"
#include "shell/look.h"

namespace wadorimina::haiku {
namespace {

const QColor kPaper{0xFF, 0xFB, 0xF0};
const QColor kBorder{0xF3, 0xC2, 0x7E};
const QColor kReadingInk{0x3B, 0x7D, 0xA8};  // the haiku screen's soft blue

void PaintGlyph(QPainter& p, const CardGlyph& g, const QFont& base) {
  QFont font = base;
  // A tenth smaller than the cell, which keeps neighbours apart: a cell of 64 gives a font of 57
  // pixels. Qt refuses a pixel size of 0, hence at least 1.
  font.setPixelSize(std::max(1, static_cast<int>(g.size * 0.9)));
  p.setFont(font);
  p.setPen(g.reading ? kReadingInk : shell::kInk);
  const QString ch = QString::fromStdString(g.ch);
  // The move and turn below hold for one glyph; without the matching restore they would add up
  // over the poem.
  p.save();
  p.translate(g.x, g.y);
  switch (g.form) {
    case GlyphForm::kTurned:
      // Positive angles turn clockwise, as y grows downward.
      p.rotate(90);
      break;
    case GlyphForm::kSmall:
      p.translate(g.size * 0.1, -g.size * 0.1);
      break;
    case GlyphForm::kComma:
      // In a font for horizontal lines the mark sits at the lower left of its cell; just over half
      // a cell right and up brings it to the upper right.
      p.translate(g.size * 0.55, -g.size * 0.55);
      break;
    case GlyphForm::kUpright:
      break;
  }
  const QRectF cell(-g.size / 2, -g.size / 2, g.size, g.size);
  p.drawText(cell, Qt::AlignCenter, ch);
  p.restore();
}

}  // namespace

QString CardFontFamily() {
  const QString serif = QStringLiteral("Noto Serif CJK JP");
  if (QFontDatabase::families().contains(serif)) return serif;
  return QString::fromUtf8(shell::kFontFamily);
}

QImage RenderCard(const CardLayout& card) {
  QImage image(card.width, card.height, QImage::Format_ARGB32_Premultiplied);
  image.fill(kPaper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QPen(kBorder, 6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(14, 14, card.width - 28, card.height - 28), 18, 18);

  const QFont font(CardFontFamily());
  for (const CardGlyph& g : card.glyphs) PaintGlyph(p, g, font);

  PaintSeasonPicture(p, card.season,
                     QRectF(card.picture.x, card.picture.y, card.picture.width,
                            card.picture.height));
  QFont name(CardFontFamily());
  name.setPixelSize(static_cast<int>(card.name_size));
  p.setFont(name);
  p.setPen(shell::kInk);
  const QRectF box(card.name.x, card.name.y, card.name.width, card.name.height);
  // A name wider than its box is cut and ends in an ellipsis, so it cannot run out over the
  // border.
  const QString text =
      p.fontMetrics().elidedText(QString::fromStdString(card.name_text),
                                 Qt::ElideRight, static_cast<int>(box.width()));
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
  return image;
}

bool SaveCardPng(const Poem& poem, const std::string& path) {
  return RenderCard(LayOutCard(poem)).save(QString::fromStdString(path), "PNG");
}

}  // namespace wadorimina::haiku
