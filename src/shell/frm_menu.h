// The main menu frmMenu: six picture buttons that open the activity
// screens, and the way the program ends.
#pragma once

#include <QColor>
#include <array>
#include <type_traits>

#include "shell/form_names.h"
#include "shell/menu_pictures.h"
#include "shell/screen.h"

class QLabel;
class QPushButton;

namespace wadorimina::shell {

// One row of the menu: the screen its button opens, the caption beside the
// button, and its picture on a soft tint that tells the rows apart at a look.
struct MenuEntry {
  const char* form;
  const char* caption;
  QColor tint;
  MenuPainter picture;
};

// The rows top to bottom; a button's index is its row, as the settings keep
// the last one used.
inline const MenuEntry kMenuEntries[] = {
    {kShiriRuleForm, "しりとりのルールを決める", QColor{0xFF, 0xF4, 0xD6},
     PaintRules},
    {kShiriForm, "しりとりをする", QColor{0xFF, 0xE8, 0xD9}, PaintShiritori},
    {kHaikuRuleForm, "はいくの作り方を考える", QColor{0xFF, 0xF9, 0xCC},
     PaintIdea},
    {kHaikuForm, "はいくを作る", QColor{0xFF, 0xE6, 0xEE}, PaintHaiku},
    {kOptionForm, "オプション（名前を決める）", QColor{0xE9, 0xF7, 0xE1},
     PaintNameTag},
    {kTorokuForm, "言葉を直接登録する", QColor{0xE3, 0xF0, 0xFF}, PaintBook},
};
inline constexpr int kMenuButtons = std::extent_v<decltype(kMenuEntries)>;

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
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdEnd = nullptr;

  int last_button_ = -1;
  bool shutting_down_ = false;
};

// EndProgram without the menu: flags, screens, data file, process.
void EndProgram(AppContext& app);

}  // namespace wadorimina::shell
