// The options screen frmOption: the two players' names, the screen shown at
// start and the change of data file. Thin: the settings and the data file
// are the store's; the switch itself is data_file_switch.h.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "shell/screen.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wadorimina::options {

inline constexpr const char* kOptionForm = "frmOption";

// The file dialog of the change of data file.
inline constexpr const char* kDataFileDialogTitle = "ﾃﾞｰﾀﾌｧｲﾙの選択";
inline constexpr const char* kDataFileFilterLabel = "データファイル (*.MDB)";
inline constexpr const char* kDataFileFilter = "*.MDB";

class OptionScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit OptionScreen(shell::AppContext& app);

  // When box is empty: it receives name, takes the focus with its whole
  // text selected, and the result is true. Only "" counts as empty.
  bool RefillIfEmpty(QLineEdit* box, const std::string& name);
  void ReturnToMenu();
  void ChangeDataFile();

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadStartScreens();
  void ShowStartForm(const std::string& name);
  void cmdOK_Click();
  void cmdEnd_Click();

  std::vector<QString> start_screens_;  // 画面名, in 表示順 order

  QLabel* lblTitle;
  QLabel* lblGuide;
  QLabel* lblMyName;
  QLineEdit* txtMyName;
  QLabel* lblYourName;
  QLineEdit* txtYourName;
  QLabel* lblStartForm;
  QComboBox* cmbGamen;
  QLabel* lblNext;
  QPushButton* cmdOK;
  QPushButton* cmdEnd;
  QFrame* Line1;
  QLabel* lblSelect;
  QPushButton* cmdSelect;
  QGroupBox* fraDataFile;
  QLabel* lblDataFile;
};

}  // namespace wadorimina::options
