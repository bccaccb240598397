// つかいかた: how to play, for the child in kana with the program's own
// pictures, and for the grown-up: typing, the files, backing up, word
// lists and palo, the lock.
#pragma once

#include <string>

#include "shell/screen.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace wadorimina::grownups {

// The grown-up's part, with the data file's folder and the notebook's
// path filled in.
std::string GrownupHelpText(const std::string& data_file,
                            const std::string& notebook);

class HelpScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit HelpScreen(shell::AppContext& app);

  // Which part shows: 0 the child's, 1 the grown-up's.
  int Part() const;

 protected:
  void OnLoad() override;
  void OnActivate() override;

 private:
  void ShowPart(int part);
  void cmdEnd_Click();

  QLabel* lblTitle = nullptr;
  QPushButton* cmdChild = nullptr;
  QPushButton* cmdGrownup = nullptr;
  QStackedWidget* fraParts = nullptr;
  QLabel* lblShiritori = nullptr;
  QLabel* lblHaiku = nullptr;
  QLabel* lblGrownup = nullptr;
  QPushButton* cmdEnd = nullptr;
};

}  // namespace wadorimina::grownups
