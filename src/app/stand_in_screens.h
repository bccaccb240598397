// Stand-ins for the activity screens that are still being built: each has
// its real form name and caption, a とじる button and the screen's own way
// back to the menu.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "shell/screen.h"

namespace wadorimina::app {

// How a screen goes back to the menu when it is left.
enum class ReturnRule {
  kMenu,              // show the menu if it is not visible
  kMenuHideSameWord,  // hide frmSameWord if visible; then as kMenu
  kMenuUnlessShiri,   // hide frmShiriRuleFix; show the menu unless it or
                      // frmShiri is visible
  kMenuUnlessHaiku,   // show the menu unless it or frmHaiku is visible
  kNothing,           // closes over another screen, which stays
};

class StandInScreen : public shell::Screen {
  Q_OBJECT

 public:
  StandInScreen(shell::AppContext& app, const QString& form_name,
                const QString& caption, const QString& title, ReturnRule rule);

  void ReturnToMenu();

  QLabel* lblTitle;
  QLabel* lblGuide;
  QPushButton* cmdEnd;

 protected:
  void OnLoad() override;
  void OnUnload() override;

  ReturnRule rule_;
};

// The options screen's stand-in: its 決める and とじる both bring the menu
// back; lblNext says that the start screen counts from the next start.
class StandInOptionScreen : public StandInScreen {
  Q_OBJECT

 public:
  explicit StandInOptionScreen(shell::AppContext& app);

  QLabel* lblNext;
  QPushButton* cmdOK;
};

}  // namespace wadorimina::app
