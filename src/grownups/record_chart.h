// The bars of the record screen: the numbers behind each drawing, kept
// apart from the painting so that a test can hold them to the record.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "store/game_record.h"

namespace wadorimina::grownups {

struct ChartBar {
  std::string label;  // the week's Monday, "12/14"
  int value = 0;
  int part = 0;  // drawn darker inside the bar (games won); 0 for none
};

// Games per week, the child's wins inside each bar.
std::vector<ChartBar> GameBars(const store::RecordSummary& summary);
// Words taught per week.
std::vector<ChartBar> TaughtBars(const store::RecordSummary& summary);
// The top of the scale: the largest value rounded up to a step that reads
// well (1, 2, 5, 10, ...), at least step.
int ChartTop(const std::vector<ChartBar>& bars);

// Paints bars with Qt's own painting, the value above each bar and the
// label below.
class RecordChart : public QWidget {
  Q_OBJECT

 public:
  RecordChart(QWidget* parent, const QString& name, const QColor& bar,
              const QColor& part);
  void SetBars(std::vector<ChartBar> bars);
  const std::vector<ChartBar>& Bars() const { return bars_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ChartBar> bars_;
  QColor bar_;
  QColor part_;
};

}  // namespace wadorimina::grownups
