// きろく: what the child played, for the grown-up. Opened from the options
// screen.
#pragma once

#include <string>

#include "shell/screen.h"
#include "store/game_record.h"

class QLabel;
class QPushButton;
class QWidget;

namespace wadorimina::grownups {

// Declared only, since the members below are pointers; the code that builds the charts includes
// record_chart.h.
class RecordChart;

inline constexpr const char* kEmptyRecord =
    "まだ しりとりの きろくは ありません。\n"
    "しりとりを さいごまで あそぶと、ここに のります。";

class RecordScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit RecordScreen(shell::AppContext& app);

 protected:
  void OnLoad() override;
  // Reads the record afresh and chooses which face shows.
  void OnActivate() override;

 private:
  void cmdEnd_Click();

  QLabel* lblTitle = nullptr;
  QLabel* picEmpty = nullptr;
  QLabel* lblEmpty = nullptr;
  // Holds all that belongs to a record with games. After OnActivate either this is shown or
  // picEmpty and lblEmpty are, not both.
  QWidget* fraRecord = nullptr;
  QLabel* lblTotals = nullptr;
  QLabel* lblGames = nullptr;
  RecordChart* picGames = nullptr;
  QLabel* lblTaught = nullptr;
  RecordChart* picTaught = nullptr;
  QLabel* lblNewest = nullptr;
  QPushButton* cmdEnd = nullptr;
};

}  // namespace wadorimina::grownups
