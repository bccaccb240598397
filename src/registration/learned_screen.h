// frmOboeta: the words the computer learned in games, for a grown-up to
// look over. Opened from the registration screen; one word can be opened
// in the registration boxes, chosen ones deleted after a question.
#pragma once

#include <vector>

#include "shell/form_names.h"
#include "shell/screen.h"
#include "store/store.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace wadorimina::registration {

using shell::kLearnedForm;
// Shown in the list's place while there is nothing in it.
inline constexpr const char* kNothingLearned =
    "しりとりでおぼえた言葉は、まだありません";

class LearnedScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit LearnedScreen(shell::AppContext& app);

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refill();
  void ShowButtons();
  std::vector<store::WordRow> Chosen() const;
  void cmdOpen_Click();
  void cmdDEL_Click();
  void cmdEnd_Click();
  void ReturnToMenu();

  std::vector<store::WordRow> rows_;  // newest first, as listed
  QLabel* lblTitle = nullptr;
  QLabel* lblGuide = nullptr;
  QLabel* lblList = nullptr;
  QTableWidget* grdOboeta = nullptr;
  QLabel* lblNothing = nullptr;
  QPushButton* cmdOpen = nullptr;
  QPushButton* cmdDEL = nullptr;
  QPushButton* cmdEnd = nullptr;
};

}  // namespace wadorimina::registration
