// The main menu frmMenu: six picture buttons that open the activity
// screens, and the way the program ends.
#pragma once

#include <array>

#include "shell/form_names.h"
#include "shell/screen.h"

class QLabel;
class QPushButton;

namespace wadorimina::shell {

inline constexpr int kMenuButtons = 6;

// The screen each menu button opens, by index.
inline constexpr std::array<const char*, kMenuButtons> kMenuTargets = {
    kShiriRuleForm, kShiriForm,  kHaikuRuleForm,
    kHaikuForm,     kOptionForm, kTorokuForm};

class FrmMenu : public Screen {
  Q_OBJECT

 public:
  explicit FrmMenu(AppContext& app);

  // The index (0..5) of the button used last; -1 while the settings held
  // no such index and no button has been pressed.
  int LastButton() const { return last_button_; }
  // Focus to cmdBtn(LastButton); button 0 when LastButton is not 0..5.
  void FocusLastButton();
  // Saves the settings with the last button and ends the program.
  void ShutDown();
  // Unloads every screen but the menu, closes the data file, ends.
  void EndProgram();

  // Presses cmdBtn(index), as a click does.
  void PressButton(int index) { cmdBtn_Click(index); }

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

 private:
  void cmdBtn_Click(int index);
  void cmdEnd_Click();

  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblGuide01 = nullptr;
  QLabel* lblGuide02 = nullptr;
  std::array<QLabel*, kMenuButtons> lblBtnCaption{};
  std::array<QPushButton*, kMenuButtons> cmdBtn{};
  QPushButton* cmdEnd = nullptr;

  int last_button_ = -1;
  bool shutting_down_ = false;
};

// EndProgram without the menu: flags, screens, data file, process.
void EndProgram(AppContext& app);

}  // namespace wadorimina::shell
