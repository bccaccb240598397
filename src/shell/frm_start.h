// The splash screen frmStart: shown while the program starts, while it
// ends and while the data file is changed.
#pragma once

#include <QLabel>
#include <QProgressBar>

#include "shell/screen.h"

namespace wadorimina::shell {

inline constexpr const char* kVersion = "2.0a";

class FrmStart : public Screen {
  Q_OBJECT

 public:
  explicit FrmStart(AppContext& app);

  // Sets the progress bar and paints it at once (no event runs meanwhile).
  void SetProgress(int value);
  // Paints the whole screen at once.
  void RepaintNow();

  QLabel* lblTitle;
  QLabel* lblType;
  QLabel* lblVersion;
  QLabel* lblGuide01;
  QLabel* lblGuide02;
  QProgressBar* barJunbi;
  QLabel* lblAuthor;
  QLabel* lblCompany;

 protected:
  void OnLoad() override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace wadorimina::shell
