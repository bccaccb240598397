/*
 * Draws small cartoon pictures with plain painter calls instead of loading image files. The menu
 * painters work in fixed 64 by 44 coordinates and know nothing of the size on screen; an icon
 * engine scales them to the pixels asked for and keeps the result by size and mode. The splash
 * face and the folder paint straight into a pixmap of their own. Pen and brush stay set from one
 * shape to the next, so moving a shape can recolour those after it.
 */
#include "shell/menu_pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>
#include <map>
#include <tuple>

namespace wadorimina::shell {

namespace {

// Draws eyes, a smile and cheeks on a face of radius r that the caller has already painted. The
// painter is left with no pen and the cheek colour as brush, so a caller that draws on must set
// both again.
void Smile(QPainter& p, QPointF centre, double r) {
  p.setPen(PictureOutline(1.4));
  p.setBrush(kPictureOutline);
  p.drawEllipse(centre + QPointF(-r * 0.38, -r * 0.2), r * 0.1, r * 0.13);
  p.drawEllipse(centre + QPointF(r * 0.38, -r * 0.2), r * 0.1, r * 0.13);
  p.setBrush(Qt::NoBrush);
  QRectF mouth(centre.x() - r * 0.4, centre.y() - r * 0.2, r * 0.8, r * 0.7);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 200 to 340
  // degrees is the bottom of the ellipse, which curves up at both ends.
  p.drawArc(mouth, 200 * 16, 140 * 16);
  // Rosy cheeks.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0x9A, 0x9A, 170));
  p.drawEllipse(centre + QPointF(-r * 0.62, r * 0.15), r * 0.14, r * 0.1);
  p.drawEllipse(centre + QPointF(r * 0.62, r * 0.15), r * 0.14, r * 0.1);
}

void Star(QPainter& p, QPointF c, double r, const QColor& fill) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. Starting at
    // -90 degrees puts the first tip straight up, at (c.x, c.y - r), because y grows downwards.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = (i % 2 == 0) ? r : r * 0.45;
    const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    if (i == 0) {
      path.moveTo(pt);
    } else {
      path.lineTo(pt);
    }
  }
  path.closeSubpath();
  p.setPen(PictureOutline(1.2));
  p.setBrush(fill);
  p.drawPath(path);
}

}  // namespace

// A clipboard with a list of rules, two of them ticked.
void PaintRules(QPainter& p) {
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xC8, 0x8B, 0x55));
  p.drawRoundedRect(QRectF(16, 3, 32, 39), 4, 4);
  p.setBrush(QColor(0xFF, 0xFD, 0xF3));
  p.drawRect(QRectF(19.5, 8, 25, 31));
  p.setBrush(QColor(0x9E, 0x9E, 0xAE));
  p.drawRoundedRect(QRectF(26, 1, 12, 6), 2, 2);
  for (int i = 0; i < 3; ++i) {
    const double y = 15 + i * 8;
    p.setPen(QPen(QColor(0xB0, 0xA0, 0x90), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, y), QPointF(41, y));
    if (i < 2) {
      p.setPen(QPen(QColor(0xE5, 0x3B, 0x3B), 2.4, Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin));
      p.drawPolyline(QPolygonF{QPointF(22, y - 1), QPointF(24.5, y + 2),
                               QPointF(28, y - 4)});
    } else {
      p.setPen(PictureOutline(1.2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(22, y - 3, 5, 5));
    }
  }
  Star(p, QPointF(53, 10), 7, QColor(0xFF, 0xD3, 0x3B));
}

// Two chatting speech bubbles: しり and りす.
void PaintShiritori(QPainter& p) {
  auto bubble = [&](QRectF r, QPointF tail, const QColor& fill,
                    const QString& text) {
    QPainterPath path;
    path.addRoundedRect(r, 9, 9);
    QPainterPath t;
    // The tail starts 2 units above the bubble's bottom edge, so that the shapes overlap and their
    // union has no line across the joint. For the first bubble, centre (19, 13) and tail at x =
    // 10, the base is (13, 22) and the edge is at 24.
    const QPointF base =
        r.center() +
        QPointF(tail.x() > r.center().x() ? 6 : -6, r.height() / 2 - 2);
    t.moveTo(base + QPointF(-4, 0));
    t.lineTo(tail);
    t.lineTo(base + QPointF(4, 0));
    t.closeSubpath();
    path = path.united(t);
    p.setPen(PictureOutline());
    p.setBrush(fill);
    p.drawPath(path);
    QFont f = p.font();
    // A pixel size counts in canvas units here, so the text grows with the painter's scale and
    // keeps fitting its bubble.
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kPictureOutline);
    p.drawText(r, Qt::AlignCenter, text);
  };
  bubble(QRectF(2, 2, 34, 22), QPointF(10, 31), QColor(0xFF, 0xB3, 0x47),
         QStringLiteral("しり"));
  bubble(QRectF(28, 16, 34, 22), QPointF(54, 43), QColor(0x7E, 0xC8, 0xF2),
         QStringLiteral("りす"));
}

// A shining light bulb: thinking how to make a haiku.
void PaintIdea(QPainter& p) {
  const QPointF c(32, 18);
  p.setPen(QPen(QColor(0xFF, 0xB3, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 7; ++i) {
    // Seven rays, 30 degrees apart, from 180 to 360 degrees: the upper half, as y grows downwards.
    // They start at radius 17, 4 units clear of the glass.
    const double a = M_PI + i * M_PI / 6;
    p.drawLine(c + QPointF(17 * std::cos(a), 17 * std::sin(a)),
               c + QPointF(22 * std::cos(a), 22 * std::sin(a)));
  }
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xFF, 0xE5, 0x5C));
  QPainterPath bulb;
  bulb.addEllipse(c, 13, 13);
  QPainterPath neck;
  neck.addRect(QRectF(26, 26, 12, 8));
  // Glass and neck are joined into one shape so that no outline runs between them; the socket
  // drawn next hides the neck's lower edge.
  p.drawPath(bulb.united(neck));
  p.setBrush(QColor(0xA8, 0xA8, 0xB8));
  p.drawRoundedRect(QRectF(25.5, 33, 13, 8), 2, 2);
  p.drawLine(QPointF(26, 37), QPointF(38, 37));
  Smile(p, c + QPointF(0, -1), 10);
}

// A cherry blossom with a brush: making a haiku.
void PaintHaiku(QPainter& p) {
  const QPointF c(26, 22);
  p.setPen(PictureOutline(1.3));
  p.setBrush(QColor(0xFF, 0xB7, 0xCE));
  for (int i = 0; i < 5; ++i) {
    // One petal is drawn pointing up from the origin, then turned by 72 degrees a step. Without
    // save and restore the moves and turns would add up from petal to petal.
    p.save();
    p.translate(c);
    p.rotate(i * 72);
    QPainterPath petal;
    petal.moveTo(0, 0);
    petal.cubicTo(-13, -8, -9, -21, -2, -19);
    petal.lineTo(0, -16);
    petal.lineTo(2, -19);
    petal.cubicTo(9, -21, 13, -8, 0, 0);
    p.drawPath(petal);
    p.restore();
  }
  p.setBrush(QColor(0xFF, 0xE0, 0x66));
  p.drawEllipse(c, 4.5, 4.5);
  // The brush.
  p.save();
  p.translate(50, 24);
  // The brush is drawn upright and tilted as a whole: turned by 28 degrees, its tip at (0, 19)
  // lands near (41, 41), still inside the height of 44.
  p.rotate(28);
  p.setBrush(QColor(0xD9, 0x8E, 0x4A));
  p.drawRoundedRect(QRectF(-3, -20, 6, 26), 2, 2);
  p.setBrush(QColor(0x3A, 0x3A, 0x4A));
  QPainterPath tip;
  tip.moveTo(-3.5, 6);
  tip.quadTo(-4, 14, 0, 19);
  tip.quadTo(4, 14, 3.5, 6);
  tip.closeSubpath();
  p.drawPath(tip);
  p.restore();
}

// A name tag with a smiling face: choosing the names.
void PaintNameTag(QPainter& p) {
  p.setPen(PictureOutline());
  p.setBrush(QColor(0x8E, 0xD1, 0x7A));
  p.drawRoundedRect(QRectF(4, 6, 56, 34), 7, 7);
  p.setBrush(QColor(0xFF, 0xFD, 0xF3));
  p.drawRoundedRect(QRectF(8, 13, 48, 23), 4, 4);
  p.setBrush(QColor(0xFF, 0xD9, 0xA8));
  p.drawEllipse(QPointF(20, 24.5), 8.5, 8.5);
  Smile(p, QPointF(20, 24.5), 8);
  p.setPen(QPen(QColor(0x5B, 0x8D, 0xD6), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(33, 20), QPointF(51, 20));
  p.drawLine(QPointF(33, 28), QPointF(46, 28));
  p.setPen(PictureOutline());
  p.setBrush(QColor(0xFF, 0x8A, 0x65));
  p.drawEllipse(QPointF(32, 6), 3.5, 3.5);
}

// An open book with a pencil and a plus: teaching new words.
void PaintBook(QPainter& p) {
  p.setPen(PictureOutline());
  p.setBrush(QColor(0x6F, 0xA8, 0xE8));
  QPainterPath cover;
  cover.moveTo(4, 12);
  cover.lineTo(32, 16);
  cover.lineTo(60, 12);
  cover.lineTo(60, 40);
  cover.lineTo(32, 43);
  cover.lineTo(4, 40);
  cover.closeSubpath();
  p.drawPath(cover);
  p.setBrush(QColor(0xFF, 0xFD, 0xF3));
  QPainterPath left;
  left.moveTo(7, 9);
  left.quadTo(20, 8, 32, 14);
  left.lineTo(32, 40);
  left.quadTo(20, 35, 7, 37);
  left.closeSubpath();
  // Mirrors the left page about x = 32, so 7 becomes 57 and 20 becomes 44. Change both pages
  // together.
  QPainterPath right;
  right.moveTo(57, 9);
  right.quadTo(44, 8, 32, 14);
  right.lineTo(32, 40);
  right.quadTo(44, 35, 57, 37);
  right.closeSubpath();
  p.drawPath(left);
  p.drawPath(right);
  p.setPen(QPen(QColor(0xB0, 0xA0, 0x90), 1.4, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    p.drawLine(QPointF(12, 17 + i * 6), QPointF(27, 19 + i * 6));
  }
  // A plus in a bubble on the right page.
  p.setPen(PictureOutline(1.3));
  p.setBrush(QColor(0xFF, 0x8A, 0x65));
  p.drawEllipse(QPointF(45, 24), 8, 8);
  p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(45, 19.5), QPointF(45, 28.5));
  p.drawLine(QPointF(40.5, 24), QPointF(49.5, 24));
}

namespace {

// A picture painted at the size it is drawn at, the first time it is drawn
// there: the menu's first paint then paints one size of each, and a larger
// text or screen gets sharp lines instead of a scaled copy.
class PictureEngine : public QIconEngine {
 public:
  explicit PictureEngine(MenuPainter paint) : paint_(paint) {}

  QIconEngine* clone() const override { return new PictureEngine(*this); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // The largest 64:44 size that fits: 128 by 128 gives 128 by 88.
    return kMenuPictureSize.scaled(size, Qt::KeepAspectRatio);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // size is in device pixels here.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                       qreal) override {
    const QSize fitted = kMenuPictureSize.scaled(size, Qt::KeepAspectRatio);
    if (fitted.isEmpty()) return {};
    // The state is left out of the key because on and off look the same.
    const auto key = std::make_tuple(fitted.width(), fitted.height(),
                                     static_cast<int>(mode));
    if (auto it = painted_.find(key); it != painted_.end()) return it->second;
    QPixmap pixmap(fitted);
    pixmap.fill(Qt::transparent);
    {
      // The block ends the painter before the pixmap is read or copied below.
      QPainter p(&pixmap);
      p.setRenderHint(QPainter::Antialiasing);
      p.scale(static_cast<qreal>(fitted.width()) / kMenuPictureSize.width(),
              static_cast<qreal>(fitted.height()) / kMenuPictureSize.height());
      paint_(p);
    }
    // The painter only knows the normal look; the style derives the other modes, active and
    // selected included, from the finished picture.
    if (mode != QIcon::Normal) {
      // Greyed as the style greys any other picture.
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap =
          QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    painted_[key] = pixmap;
    return pixmap;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
             QIcon::State state) override {
    // rect is in logical units. At a ratio of 2, a 64 by 44 rect asks for 128 by 88 pixels, and
    // marking the result with the ratio makes it cover 64 by 44 again. The kept copy stays at
    // ratio 1.
    const qreal dpr = painter->device()->devicePixelRatioF();
    QPixmap pixmap = scaledPixmap(rect.size() * dpr, mode, state, dpr);
    pixmap.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect.topLeft(), pixmap);
  }

 private:
  MenuPainter paint_;
  std::map<std::tuple<int, int, int>, QPixmap> painted_;
};

}  // namespace

QPen PictureOutline(double width) {
  // Round joins and caps keep sharp corners, such as a star's tips, from growing spikes.
  QPen pen(kPictureOutline, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// The icon takes over the engine and deletes it. Nothing is painted until the icon is first drawn.
QIcon MenuPicture(MenuPainter paint) { return QIcon(new PictureEngine(paint)); }

QPixmap SplashPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps a 64 by 64 grid onto the pixmap, so a size of 128 doubles everything, line widths
  // included.
  p.scale(size / 64.0, size / 64.0);
  // A round little friend with a leaf on top.
  p.setPen(PictureOutline(2));
  p.setBrush(QColor(0xFF, 0xC8, 0x5C));
  p.drawEllipse(QPointF(32, 36), 24, 22);
  p.setBrush(QColor(0x7C, 0xC5, 0x6B));
  QPainterPath leaf;
  leaf.moveTo(32, 14);
  leaf.cubicTo(30, 2, 44, 2, 46, 6);
  leaf.cubicTo(42, 14, 36, 14, 32, 14);
  p.drawPath(leaf);
  Smile(p, QPointF(32, 37), 16);
  return pixmap;
}

QPixmap FolderPicture() {
  constexpr int kW = 22, kH = 18;
  QPixmap pixmap(kW * 2, kH * 2);
  // Set before the painter starts, so that the coordinates below count in 22 by 18 units while the
  // pixmap holds 44 by 36 pixels.
  pixmap.setDevicePixelRatio(2.0);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xB8, 0x6A, 0x1E), 1.2));
  QPainterPath back;
  back.moveTo(1.5, 3);
  back.lineTo(8, 3);
  back.lineTo(10, 5);
  back.lineTo(19, 5);
  back.lineTo(19, 16);
  back.lineTo(1.5, 16);
  back.closeSubpath();
  p.setBrush(QColor(0xF3, 0xC2, 0x7E));
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(1.5, 16);
  front.lineTo(5, 8);
  front.lineTo(21, 8);
  front.lineTo(18, 16);
  front.closeSubpath();
  p.setBrush(QColor(0xFF, 0xB3, 0x47));
  p.drawPath(front);
  return pixmap;
}

}  // namespace wadorimina::shell
