// The haiku method screen frmHaikuRule: how each of the three parts is
// made and its season word. Thin: the form lives in method_form.h.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "haiku/method_form.h"
#include "shell/form_names.h"
#include "shell/screen.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace wadorimina::haiku {

using shell::kHaikuRuleForm;

class HaikuRuleScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit HaikuRuleScreen(shell::AppContext& app);

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

 private:
  struct List {
    QComboBox* box = nullptr;
    std::vector<QString> rows;  // from the data file, in 表示順 order
  };
  void cmdOK_Click();
  void cmdEnd_Click();
  void ReturnToMenu();
  // The lists beside the form fields they show.
  std::array<std::pair<List*, std::string MethodForm::*>, 6> Fields();
  MethodForm ReadLists();

  QLabel* lblTitle = nullptr;
  List cmbMae, cmbNaka, cmbAto, cmbMaeKigo, cmbNakaKigo, cmbAtoKigo;
  std::array<QLabel*, 4> lblGuidance{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdEnd = nullptr;
};

extern const std::array<const char*, 4> kGuidanceLines;

}  // namespace wadorimina::haiku
