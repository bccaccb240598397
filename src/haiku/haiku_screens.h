// The haiku screen frmHaiku and the haiku method screen frmHaikuRule. Thin:
// they own their controls; composing lives in composer.h.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "haiku/composer.h"
#include "haiku/method_form.h"
#include "shell/form_names.h"
#include "shell/screen.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace wadorimina::haiku {

using shell::kHaikuForm;
using shell::kHaikuRuleForm;

// The fixed-pitch face of the two columns: their indents are blanks.
inline constexpr const char* kColumnFontFamily = "Noto Sans Mono CJK JP";

// The card's save dialog and what is said after it.
inline constexpr const char* kCardDialogTitle =
    "カードを保存するファイルを選択";
inline constexpr const char* kCardFileName = "俳句カード.png";
inline constexpr const char* kCardSaved = "カードを保存しました";
inline constexpr const char* kCardNotSaved = "カードを保存できませんでした";
// The talk line after a poem the notebook could not keep.
inline constexpr const char* kNotebookFailedLine =
    "（この句は俳句ノートに書けませんでした）";

class HaikuScreen : public shell::Screen, private HaikuView {
  Q_OBJECT

 public:
  explicit HaikuScreen(shell::AppContext& app);

  void ShowHaikuTitle() { composer_.ShowHaikuTitle(); }
  HaikuComposer& composer() { return composer_; }

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

 private:
  // HaikuView
  void SetTitle(const std::string& title) override;
  void SetRow(int row, const std::string& word,
              const std::string& talk) override;
  void FocusStart() override;

  void cmdStart_Click();
  void cmdRule_Click();
  void cmdEnd_Click();
  void cmdNote_Click();
  void cmdCard_Click();
  void ComposeWithBusyPointer();
  void ReturnToMenu();

  HaikuComposer composer_;
  // Told once a visit, so that a notebook that cannot be written is noticed
  // without a box interrupting the child at every poem.
  bool told_notebook_failed_ = false;
  QLabel* lblTitle = nullptr;
  std::array<QLabel*, kRowCount> lblMyWord{};
  std::array<QLabel*, kRowCount> lblMyTalk{};
  QPushButton* cmdRule = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdNote = nullptr;
  QPushButton* cmdCard = nullptr;
  QPushButton* cmdEnd = nullptr;
};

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

// Registers frmHaiku, frmHaikuRule and frmHaikuNote.
void RegisterScreens(shell::ScreenRuntime& screens);

// The haiku screen's end question, with its two carriage returns.
extern const char* const kEndQuestion;
extern const std::array<const char*, 4> kGuidanceLines;

}  // namespace wadorimina::haiku
