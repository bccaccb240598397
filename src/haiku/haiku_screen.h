// The haiku screen frmHaiku. Thin: it owns its controls; composing lives in
// composer.h.
#pragma once

#include <array>
#include <string>

#include "haiku/composer.h"
#include "shell/form_names.h"
#include "shell/screen.h"

class QLabel;
class QPushButton;

namespace wadorimina::haiku {

using shell::kHaikuForm;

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
  // The next activation greets afresh, as on the first visit: the methods
  // have changed.
  void PrepareAgain() { prepared_ = false; }
  // Whether the screen has greeted since it was last left.
  bool Prepared() const { return prepared_; }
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
  void SetRowPictures(int row, const std::string& pictures,
                      const std::string& words) override;

  void cmdStart_Click();
  void cmdRule_Click();
  void cmdEnd_Click();
  void cmdNote_Click();
  void cmdCard_Click();
  void ComposeWithBusyPointer();
  void ReturnToMenu();

  HaikuComposer composer_;
  // Greeted since last left: the next activation does nothing more.
  bool prepared_ = false;
  // Told once a visit, so that a notebook that cannot be written is noticed
  // without a box interrupting the child at every poem.
  bool told_notebook_failed_ = false;
  QLabel* lblTitle = nullptr;
  std::array<QLabel*, kRowCount> lblMyWord{};
  std::array<QLabel*, kRowCount> lblMyTalk{};
  std::array<QLabel*, kRowCount> lblMyPicture{};
  QPushButton* cmdRule = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdNote = nullptr;
  QPushButton* cmdCard = nullptr;
  QPushButton* cmdEnd = nullptr;
};

// The haiku screen's end question, with its two carriage returns.
extern const char* const kEndQuestion;

}  // namespace wadorimina::haiku
