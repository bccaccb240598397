/*
 * Paints one small picture for a season word, scaled into the box the caller gives.
 * PaintSeasonPicture maps the 64 by 64 square onto the box and hands over to one painter function,
 * which sets its own pens and brushes. Within a picture the order of drawing matters, as later
 * shapes cover earlier ones.
 */
#include "haiku/season_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "shell/menu_pictures.h"

namespace wadorimina::haiku {
namespace {

using shell::PictureOutline;

// Each picture is drawn on a 64 by 64 square.

// A closed path through 2 * n points around c, at radius(i) for the i-th.
template <class Radius>
QPainterPath Points(QPointF c, int n, Radius radius) {
  QPainterPath path;
  for (int i = 0; i < 2 * n; ++i) {
    // The first point is straight up, as y grows downwards, and the rest follow clockwise. With n
    // = 5 there are ten points 36 degrees apart; a radius that alternates long and short makes
    // them a star.
    const double a = -M_PI / 2 + i * M_PI / n;
    const QPointF pt(c.x() + radius(i) * std::cos(a),
                     c.y() + radius(i) * std::sin(a));
    if (i == 0) {
      path.moveTo(pt);
    } else {
      path.lineTo(pt);
    }
  }
  path.closeSubpath();
  return path;
}

// Called before the flower is drawn, so that the flower covers the stem's upper end. It leaves its
// own pen and brush set, so the caller must choose its own afterwards.
void Stem(QPainter& p, double top) {
  p.setPen(PictureOutline(1.4));
  p.setBrush(QColor(0x7C, 0xC5, 0x6B));
  p.drawRoundedRect(QRectF(30, top, 4, 60 - top), 2, 2);
  QPainterPath leaf;
  leaf.moveTo(32, 52);
  leaf.cubicTo(20, 50, 14, 42, 14, 36);
  leaf.cubicTo(22, 38, 30, 44, 32, 52);
  p.drawPath(leaf);
}

void PaintSpring(QPainter& p) {
  Stem(p, 30);
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xFF, 0x7A, 0x8A));
  QPainterPath cup;
  // The polygon leaves the path at (46, 14); the two curves go on from there and come back to (18,
  // 14), closing the cup.
  cup.addPolygon(QPolygonF{{18, 14}, {25, 21}, {32, 10}, {39, 21}, {46, 14}});
  cup.cubicTo(48, 28, 42, 34, 32, 34);
  cup.cubicTo(22, 34, 16, 28, 18, 14);
  p.drawPath(cup);
}

void PaintSummer(QPainter& p) {
  Stem(p, 38);
  const QPointF c(32, 24);
  p.setPen(PictureOutline(1.2));
  p.setBrush(QColor(0xFF, 0xD3, 0x3B));
  // Twelve petals 30 degrees apart. The origin moves to the flower's centre before turning, and
  // save and restore keep the turns from adding up.
  for (int i = 0; i < 12; ++i) {
    p.save();
    p.translate(c);
    p.rotate(i * 30);
    p.drawEllipse(QPointF(0, -14), 3.6, 7);
    p.restore();
  }
  // The petals reach from 7 to 21 units from the centre, so this disc of radius 9, drawn last,
  // hides their inner ends.
  p.setBrush(QColor(0x9A, 0x62, 0x3A));
  p.drawEllipse(c, 9, 9);
}

void PaintAutumn(QPainter& p) {
  // A maple leaf of seven lobes, short ones by its stalk, with veins.
  const QPointF c(32, 32);
  constexpr double kLobes[] = {26, 24, 20, 13, 13, 20, 24};
  // Even points are lobe tips and odd ones the notches at 9. Point 0 is the top lobe, 26; points 2
  // and 12 take entries 1 and 6, both 24, so the leaf is symmetrical.
  auto radius = [&](int i) { return i % 2 == 1 ? 9.0 : kLobes[i / 2]; };
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xE8, 0x4A, 0x2E));
  p.drawPath(Points(c, 7, radius));
  p.setPen(PictureOutline(1.1));
  for (int i = 0; i < 14; i += 2) {
    // The same angle as in Points, so each vein runs towards its tip and stops at four fifths of
    // it.
    const double a = -M_PI / 2 + i * M_PI / 7;
    p.drawLine(c, c + QPointF(radius(i) * 0.8 * std::cos(a),
                              radius(i) * 0.8 * std::sin(a)));
  }
  p.setPen(PictureOutline(2));
  p.drawLine(c, QPointF(33, 62));
}

void PaintWinter(QPainter& p) {
  p.setPen(PictureOutline());
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(32, 44), 16, 15);
  p.drawEllipse(QPointF(32, 20), 11, 10);
  p.setBrush(QColor(0xE8, 0x4A, 0x2E));  // a bucket for a hat
  p.drawRect(QRectF(25, 4, 14, 9));
  p.setBrush(PictureOutline().color());
  p.drawEllipse(QPointF(28, 19), 1.4, 1.8);
  p.drawEllipse(QPointF(36, 19), 1.4, 1.8);
  p.setBrush(QColor(0xFF, 0xA0, 0x40));
  p.drawEllipse(QPointF(32, 23), 2, 1.6);
  // Spans y 28 to 33 and so covers the joint of the two balls, which overlap between 29 and 30.
  p.setBrush(QColor(0x5B, 0x8D, 0xD6));  // a scarf
  p.drawRoundedRect(QRectF(21, 28, 22, 5), 2, 2);
}

void PaintNewYear(QPainter& p) {
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xFF, 0x6B, 0x4A));
  p.drawEllipse(QPointF(32, 26), 13, 13);
  // Drawn over the sun, which reaches down to y 39, so that it seems to rise from behind the top
  // at y 30.
  p.setBrush(QColor(0x6F, 0xA8, 0xE8));
  p.drawPolygon(QPolygonF{{2, 58}, {24, 30}, {40, 30}, {62, 58}});
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF{
      {24, 30}, {40, 30}, {45, 37}, {38, 35}, {32, 39}, {26, 35}, {19, 37}});
}

void PaintStar(QPainter& p) {
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xFF, 0xD3, 0x3B));
  // Centred at y 34, since a five-pointed star reaches higher than it hangs: it spans about 8 to
  // 55.
  p.drawPath(Points(QPointF(32, 34), 5,
                    [](int i) { return i % 2 == 0 ? 26.0 : 11.0; }));
}

}  // namespace

void PaintSeasonPicture(QPainter& p, const std::string& season,
                        const QRectF& box) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Moved before scaling, so that the box's position is not scaled too. A box that is not square
  // stretches the picture.
  p.translate(box.topLeft());
  p.scale(box.width() / 64.0, box.height() / 64.0);
  if (season == "春") {
    PaintSpring(p);
  } else if (season == "夏") {
    PaintSummer(p);
  } else if (season == "秋") {
    PaintAutumn(p);
  } else if (season == "冬") {
    PaintWinter(p);
  } else if (season == "新年") {
    PaintNewYear(p);
  } else {
    PaintStar(p);
  }
  p.restore();
}

}  // namespace wadorimina::haiku
