// The options screen frmOption: the two players' names, the screen shown at
// start, the voice, the larger text and the change of data file. Thin: the
// settings and the data file are the store's; the change of data file is
// data_file_change.h, the switch beneath it data_file_switch.h.
#pragma once

#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "options/data_file_change.h"
#include "shell/form_names.h"
#include "shell/frm_start.h"
#include "shell/screen.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wadorimina::options {

using shell::kOptionForm;

// The file dialog of the change of data file.
inline constexpr const char* kDataFileDialogTitle = "ﾃﾞｰﾀﾌｧｲﾙの選択";
inline constexpr const char* kDataFileFilterLabel = "データファイル (*.MDB)";
inline constexpr const char* kDataFileFilter = "*.MDB";

class OptionScreen : public shell::Screen, private DataFileChangeView {
  Q_OBJECT

 public:
  explicit OptionScreen(shell::AppContext& app);

  // The first run of a data file: the note that a new start screen counts
  // from the next start, shown with the screen.
  void ShowForFirstRun();

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // When box is empty: it receives name, takes the focus with its whole
  // text selected, and the result is true. Only "" counts as empty.
  bool RefillIfEmpty(QLineEdit* box, const std::string& name);
  void ReturnToMenu();
  // Every screen drawn at the size the settings ask for.
  void ApplyTextSize();
  void cmdSelect_Click();
  void ReadStartScreens();
  void ShowStartForm(const std::string& name);

  // DataFileChangeView
  void ShowProgress(int value) override;
  void Repaint() override;
  void ReportSettingsNotRead(const store::Failure& failure) override;
  void ShowStartScreens() override;
  void ShowSettings() override;
  void Unload(const char* form_name) override;
  void Load(const char* form_name) override;
  void cmdOK_Click();
  void cmdEnd_Click();

  std::vector<QString> start_screens_;  // 画面名, in 表示順 order
  // While the data file is changed.
  QPointer<shell::FrmStart> splash_;
  bool menu_was_visible_ = false;

  QLabel* lblTitle = nullptr;
  QLabel* lblGuide = nullptr;
  QLabel* lblMyName = nullptr;
  QLineEdit* txtMyName = nullptr;
  QLabel* lblYourName = nullptr;
  QLineEdit* txtYourName = nullptr;
  QLabel* lblStartForm = nullptr;
  QComboBox* cmbGamen = nullptr;
  QLabel* lblNext = nullptr;
  QLabel* lblLargeText = nullptr;
  QCheckBox* chkLargeText = nullptr;
  QLabel* lblGrownupsOnly = nullptr;
  QCheckBox* chkGrownupsOnly = nullptr;
  QLabel* lblFullScreen = nullptr;
  QCheckBox* chkFullScreen = nullptr;
  QPushButton* cmdKiroku = nullptr;
  QCheckBox* chkKoe = nullptr;
  QLabel* lblKoe = nullptr;
  QLabel* lblKanaBoard = nullptr;
  QCheckBox* chkKanaBoard = nullptr;
  QLabel* lblKanaText = nullptr;
  QCheckBox* chkKanaText = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdEnd = nullptr;
  QFrame* Line1 = nullptr;
  QLabel* lblSelect = nullptr;
  QPushButton* cmdSelect = nullptr;
  QGroupBox* fraDataFile = nullptr;
  QLabel* lblDataFile = nullptr;
};

// The first-run step of start-up: the options screen with its note.
void ShowForFirstRun(shell::AppContext& app);

}  // namespace wadorimina::options
