// The shiritori rule screen frmShiriRule, which edits and saves the eight
// changeable rules, and frmShiriRuleFix, which shows the fixed ones.
#pragma once

#include <QString>
#include <array>

#include "shell/form_names.h"
#include "shell/screen.h"
#include "shiritori/rules_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wadorimina::shiritori {

using shell::kShiriRuleFixForm;
using shell::kShiriRuleForm;

class ShiriRuleScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit ShiriRuleScreen(shell::AppContext& app);

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadControls();
  RuleForm ReadControls() const;
  void cmdFix_Click();
  void cmdOK_Click();
  void cmdEnd_Click();
  void ReturnToMenu();
  // A character typed into a number box; false cancels it.
  bool NumberBoxKey(QLineEdit* box, char32_t c);

  QLabel* lblTitle = nullptr;
  QLabel* lblGuideFix = nullptr;
  QPushButton* cmdFix = nullptr;
  QLabel* lblCntCapital = nullptr;
  QLineEdit* txtCntCapital = nullptr;
  QCheckBox* chkSaki = nullptr;
  QLabel* lblSaki = nullptr;
  QLabel* lblMyName = nullptr;
  std::array<QLabel*, 6> lblMyRuleCaption{};
  QLineEdit* txtLimit = nullptr;
  QCheckBox* chkSay_N = nullptr;
  QCheckBox* chkSayMoji = nullptr;
  QCheckBox* chkSaySame = nullptr;
  QCheckBox* chkForget = nullptr;
  QCheckBox* chkNounOnly = nullptr;
  QCheckBox* chkEdeKotaeru = nullptr;
  QLabel* lblEdeKotaeru = nullptr;
  QLabel* lblTsuyosa = nullptr;
  QComboBox* cmbTsuyosa = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdEnd = nullptr;
};

class ShiriRuleFixScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit ShiriRuleFixScreen(shell::AppContext& app);

 protected:
  void OnLoad() override;

 private:
  void cmdEnd_Click();

  QLabel* lblTitle = nullptr;
  std::array<QLabel*, 9> lblRule{};
  QPushButton* cmdEnd = nullptr;
};

// The nine fixed rules, one line each.
extern const std::array<const char*, 9> kFixedRuleLines;

}  // namespace wadorimina::shiritori
