// The splash screen frmStart: shown while the program starts, while it
// ends and while the data file is changed.
#pragma once

#include "shell/screen.h"
#include "shell/version.h"

class QLabel;
class QProgressBar;

namespace wadorimina::shell {

class FrmStart : public Screen {
  Q_OBJECT

 public:
  explicit FrmStart(AppContext& app);

  // The two guide lines over a fresh progress bar of maximum steps, at 1.
  void ShowWork(const QString& guide01, const QString& guide02, int maximum);
  // Sets the progress bar and paints it at once (no event runs meanwhile).
  void SetProgress(int value);
  // The wait text of shut-down, without the bar, painted at once.
  void ShowClosing();
  // Paints the whole screen at once.
  void RepaintNow();

 protected:
  void OnLoad() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* lblTitle = nullptr;
  QLabel* lblType = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblGuide01 = nullptr;
  QLabel* lblGuide02 = nullptr;
  QProgressBar* barJunbi = nullptr;
  QLabel* lblAuthor = nullptr;
  QLabel* lblCompany = nullptr;
};

}  // namespace wadorimina::shell
