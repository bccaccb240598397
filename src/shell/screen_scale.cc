/*
 * Draws windows larger or smaller by one shared scale. The first time a window is drawn, the font
 * sizes, limits, icon sizes, column widths, margins and spacings it was built with are stored on
 * its widgets and layouts as properties. Later drawings start from those values and not from the
 * present ones, so rounding does not add up and a return to 1.0 restores the built sizes.
 * SetScreenScale stores the scale and refits the windows it is given; ApplyScreenScale draws one
 * window and lowers the scale for it alone when FittingScale asks for less.
 */
#include "shell/screen_scale.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "shell/text_scale.h"

namespace wadorimina::shell {
namespace {

double g_scale = 1.0;

// What a widget or layout was built with, kept on it as properties.
constexpr const char* kPoints = "wadoriminaBasePoints";
constexpr const char* kMinimum = "wadoriminaBaseMinimum";
constexpr const char* kMaximum = "wadoriminaBaseMaximum";
constexpr const char* kIcon = "wadoriminaBaseIcon";
constexpr const char* kColumns = "wadoriminaBaseColumns";
constexpr const char* kMargins = "wadoriminaBaseMargins";
constexpr const char* kSpacing = "wadoriminaBaseSpacing";

// Rounds to the nearest pixel, halves away from zero: 15 at 1.5 is 22.5 and gives 23.
int Scaled(int pixels, double scale) {
  return static_cast<int>(std::lround(pixels * scale));
}

// A limit of "none" (0 or QWIDGETSIZE_MAX) stays none.
int ScaledLimit(int pixels, double scale) {
  if (pixels <= 0 || pixels >= QWIDGETSIZE_MAX) return pixels;
  return Scaled(pixels, scale);
}

void Remember(QWidget* w, bool top) {
  // The stored point size marks the widget as done. Without this return a second drawing would
  // take scaled sizes for the built ones.
  if (w->property(kPoints).isValid()) return;
  w->setProperty(kPoints, w->font().pointSizeF());
  // The window's own size follows its layout.
  if (!top) {
    w->setProperty(kMinimum, w->minimumSize());
    w->setProperty(kMaximum, w->maximumSize());
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    w->setProperty(kIcon, button->iconSize());
  }
  if (auto* table = qobject_cast<QTableView*>(w)) {
    // Taken once, so a table needs its columns before its window is first drawn at a scale.
    QVariantList widths;
    for (int c = 0; c < table->horizontalHeader()->count(); ++c) {
      widths.push_back(table->columnWidth(c));
    }
    w->setProperty(kColumns, widths);
  }
}

void Remember(QLayout* l) {
  if (l->property(kMargins).isValid()) return;
  const QMargins m = l->contentsMargins();
  l->setProperty(kMargins,
                 QVariantList{m.left(), m.top(), m.right(), m.bottom()});
  if (auto* grid = qobject_cast<QGridLayout*>(l)) {
    l->setProperty(kSpacing, QVariantList{grid->horizontalSpacing(),
                                          grid->verticalSpacing()});
  } else {
    // Stored twice so that the list has two entries for every kind of layout; Draw uses the first.
    l->setProperty(kSpacing, QVariantList{l->spacing(), l->spacing()});
  }
}

void Draw(QWidget* w, double scale) {
  const double points = w->property(kPoints).toDouble();
  // A font set in pixels has a point size of -1 and is left as it is.
  if (points > 0) {
    QFont font = w->font();
    font.setPointSizeF(points * scale);
    w->setFont(font);
  }
  const QVariant minimum = w->property(kMinimum);
  // Not stored for the window itself, whose limits are therefore not touched here.
  if (minimum.isValid()) {
    const QSize min = minimum.toSize();
    const QSize max = w->property(kMaximum).toSize();
    w->setMinimumSize(ScaledLimit(min.width(), scale),
                      ScaledLimit(min.height(), scale));
    w->setMaximumSize(ScaledLimit(max.width(), scale),
                      ScaledLimit(max.height(), scale));
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    const QSize icon = w->property(kIcon).toSize();
    button->setIconSize(
        QSize(Scaled(icon.width(), scale), Scaled(icon.height(), scale)));
  }
  if (auto* table = qobject_cast<QTableView*>(w)) {
    const QVariantList widths = w->property(kColumns).toList();
    for (int c = 0; c < widths.size(); ++c) {
      table->setColumnWidth(c, Scaled(widths[c].toInt(), scale));
    }
    // Must follow setFont above, as the row height comes from the new font: a font 20 pixels high
    // at scale 1.5 gives 20 + 12 = 32.
    table->verticalHeader()->setDefaultSectionSize(
        table->fontMetrics().height() + Scaled(8, scale));
  }
}

void Draw(QLayout* l, double scale) {
  const QVariantList m = l->property(kMargins).toList();
  l->setContentsMargins(
      Scaled(m[0].toInt(), scale), Scaled(m[1].toInt(), scale),
      Scaled(m[2].toInt(), scale), Scaled(m[3].toInt(), scale));
  const QVariantList s = l->property(kSpacing).toList();
  if (auto* grid = qobject_cast<QGridLayout*>(l)) {
    // A negative spacing is not a distance in pixels, so it is not scaled.
    if (s[0].toInt() >= 0)
      grid->setHorizontalSpacing(Scaled(s[0].toInt(), scale));
    if (s[1].toInt() >= 0)
      grid->setVerticalSpacing(Scaled(s[1].toInt(), scale));
  } else if (s[0].toInt() >= 0) {
    l->setSpacing(Scaled(s[0].toInt(), scale));
  }
}

void DrawAt(QWidget* window, double scale) {
  const QList<QWidget*> children = window->findChildren<QWidget*>();
  const QList<QLayout*> layouts = window->findChildren<QLayout*>();
  // Everything is remembered before anything is drawn, because children inherit the window's font.
  // Otherwise, at 1.5, a child built at 12 points would be remembered at 18 and drawn at 27.
  Remember(window, true);
  for (QWidget* w : children) Remember(w, false);
  for (QLayout* l : layouts) Remember(l);
  Draw(window, scale);
  for (QWidget* w : children) Draw(w, scale);
  for (QLayout* l : layouts) Draw(l, scale);
  if (QLayout* l = window->layout()) l->activate();
  window->adjustSize();
}

}  // namespace

double ScreenScale() { return g_scale; }

void ApplyScreenScale(QWidget* window) {
  // At 1.0 a window never scaled is already right. One that was scaled before has to be drawn
  // again to get its built sizes back.
  if (g_scale == 1.0 && !window->property(kPoints).isValid()) return;
  double scale = g_scale;
  // Sizes do not grow quite in proportion (frames, fixed pictures): a few
  // rounds settle on a scale that fits.
  for (int round = 0; round < 4; ++round) {
    DrawAt(window, scale);
    // The larger of wanted and actual size in each direction, so that neither is overlooked.
    const QSize size = window->sizeHint().expandedTo(window->size());
    const double fitting = FittingScale(scale, size.width(), size.height());
    // The scale only goes down: if a drawing at 2.0 is answered with 1.6, the next round draws at
    // 1.6 and stops there if that fits.
    if (fitting >= scale) break;
    scale = fitting;
  }
}

void RefitWindow(QWidget* window) {
  // Taken before the size changes, so that the window grows or shrinks about its middle.
  const QPoint centre = window->frameGeometry().center();
  ApplyScreenScale(window);
  if (QLayout* l = window->layout()) l->activate();
  window->adjustSize();
  QRect frame = window->frameGeometry();
  frame.moveCenter(centre);
  if (QScreen* screen = window->screen()) {
    const QRect area = screen->availableGeometry();
    // With an area from 0 to 1919 and a frame 800 wide, the left edge may go up to 1119. For a
    // frame wider than the area, the inner max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow, and the left edge stays in view.
    frame.moveLeft(
        std::clamp(frame.left(), area.left(),
                   std::max(area.left(), area.right() - frame.width())));
    frame.moveTop(
        std::clamp(frame.top(), area.top(),
                   std::max(area.top(), area.bottom() - frame.height())));
  }
  window->move(frame.topLeft());
}

void SetScreenScale(double scale, const std::vector<QWidget*>& windows) {
  // Set before the loop, since RefitWindow reads it through ApplyScreenScale.
  g_scale = scale;
  // Hidden ones too: a screen shown again appears where it was left.
  for (QWidget* window : windows) RefitWindow(window);
}

}  // namespace wadorimina::shell
