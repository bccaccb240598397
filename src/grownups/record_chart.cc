/*
 * Turns the weekly play record into bars and paints them as a chart. GameBars and TaughtBars copy
 * the summary's weeks, in their order, into labels and numbers; SetBars stores such a list and
 * asks for a repaint, and paintEvent scales it against ChartTop. Painting uses the stored bars
 * alone, so a change in the record shows only after the next SetBars.
 */
#include "grownups/record_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "shell/look.h"

namespace wadorimina::grownups {

std::vector<ChartBar> GameBars(const store::RecordSummary& summary) {
  std::vector<ChartBar> bars;
  for (const store::RecordWeek& w : summary.weeks) {
    bars.push_back({store::WeekLabel(w.monday), w.games, w.won});
  }
  return bars;
}

std::vector<ChartBar> TaughtBars(const store::RecordSummary& summary) {
  std::vector<ChartBar> bars;
  for (const store::RecordWeek& w : summary.weeks) {
    bars.push_back({store::WeekLabel(w.monday), w.taught, 0});
  }
  return bars;
}

// Tries 1, 2, 5, 10, 20, 50 and so on, and returns the first that is not below the largest value:
// 7 gives 10, 23 gives 50, 50 stays 50. No bars, or only zeros, give 1, so paintEvent can divide
// by the result.
int ChartTop(const std::vector<ChartBar>& bars) {
  int most = 0;
  for (const ChartBar& b : bars) most = std::max(most, b.value);
  for (int step = 1;; step *= 10) {
    for (int m : {1, 2, 5}) {
      if (most <= m * step) return std::max(1, m * step);
    }
  }
}

RecordChart::RecordChart(QWidget* parent, const QString& name,
                         const QColor& bar, const QColor& part)
    : QWidget(parent), bar_(bar), part_(part) {
  setObjectName(name);
  setFont(shell::FrameFont());
}

void RecordChart::SetBars(std::vector<ChartBar> bars) {
  bars_ = std::move(bars);
  // Painted numbers are invisible to a screen reader, so they are also given as text: 3 in the
  // week "12/14" becomes "12/14〜 3、".
  QString description;
  for (const ChartBar& b : bars_) {
    description += QString::fromStdString(b.label) +
                   QStringLiteral("〜 %1、").arg(b.value);
  }
  setAccessibleDescription(description);
  update();
}

// Wide enough for at least eight labels, so that a short or empty record does not make a narrow
// chart.
QSize RecordChart::sizeHint() const {
  const QFontMetrics m(font());
  return {std::max<int>(8, static_cast<int>(bars_.size())) *
              m.horizontalAdvance(QStringLiteral("12/30 ")),
          m.height() * 8};
}

void RecordChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics m(font());
  const int label_height = m.height() + 4;
  // Leaves one label height above for the number over the tallest bar and one below for the weeks.
  const QRectF area(4, label_height, width() - 8,
                    height() - 2 * label_height - 2);
  painter.setPen(QPen(shell::kGridLine, 1));
  painter.drawLine(area.bottomLeft(), area.bottomRight());
  // The base line is already drawn, so an empty chart still shows it; returning here also avoids
  // dividing by zero bars.
  if (bars_.empty()) return;
  const int top = ChartTop(bars_);
  const double slot = area.width() / static_cast<double>(bars_.size());
  const double bar_width = slot * 0.6;
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const ChartBar& b = bars_[i];
    const double x = area.left() + slot * i + (slot - bar_width) / 2;
    const double h = area.height() * b.value / top;
    const QRectF bar(x, area.bottom() - h, bar_width, h);
    if (b.value > 0) {
      QPainterPath path;
      path.addRoundedRect(bar, 3, 3);
      painter.fillPath(path, bar_);
      if (b.part > 0) {
        // Same scale and same base as the whole bar, and painted over it: 2 wins of 5 games cover
        // the lower two fifths.
        const double ph = area.height() * b.part / top;
        QPainterPath inner;
        inner.addRoundedRect(QRectF(x, area.bottom() - ph, bar_width, ph), 3,
                             3);
        painter.fillPath(inner, part_);
      }
    }
    painter.setPen(shell::kInk);
    // The bar fills 0.6 of its slot and starts 0.2 in, so this box spans the full slot and has
    // room for a number wider than the bar. A week of 0 has its number just above the base line.
    painter.drawText(QRectF(x - slot * 0.2, bar.top() - label_height,
                            bar_width + slot * 0.4, label_height),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     QString::number(b.value));
    painter.setPen(shell::kQuietInk);
    painter.drawText(
        QRectF(area.left() + slot * i, area.bottom() + 2, slot, label_height),
        Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(b.label));
  }
}

}  // namespace wadorimina::grownups
