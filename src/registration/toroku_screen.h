// The registration screen frmToroku: one word at a time, and the word-list
// files. Thin: the files are read and written by word_list.h, the entry by
// entry.h, the words by the store.
#pragma once

#include <QString>
#include <string>

#include "registration/entry.h"
#include "shell/form_names.h"
#include "shell/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wadorimina::shell {
class KanaBoard;
}

namespace wadorimina::registration {

using shell::kTorokuForm;

class TorokuScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit TorokuScreen(shell::AppContext& app);

  // Drops the entry in progress and decides this stored pair, as if it had
  // been typed, with the focus on its part of speech.
  void OpenWord(const std::string& reading, const std::string& word);

 protected:
  void OnLoad() override;
  void OnUnload() override;

 private:
  void SetEntryLocked(bool locked);
  void ClearEntry();
  void LookUpEntry();
  void ShowSameReadingWords(const QString& word, const QString& reading);
  // Back to the entry state with the focus in the reading box.
  void ReopenEntry();
  void cmdOK_Click();
  void cmdNG_Click();
  void cmdDEL_Click();
  void cmdClear_Click();
  void cmdSave_Click();
  void cmdRead_Click() { ImportWordList(true); }
  void cmdAdd_Click() { ImportWordList(false); }
  void cmdEnd_Click();
  void cmdOboeta_Click();
  // The picture chooser: the word in the boxes gets the chosen emoji, or
  // loses its picture.
  void FindPictures();
  void ShowWordPicture();
  void cmdPictureSet_Click();
  void cmdPictureClear_Click();
  void PutPicture(const std::string& picture, std::string_view failed);
  void ImportWordList(bool clear_first);
  void ReturnToMenu();
  void BindLists();

  QLabel* lblTitle = nullptr;
  QLabel* lblGuide = nullptr;
  QLabel* lblYomi = nullptr;
  QLineEdit* txtYomi = nullptr;
  QLabel* lblKotoba = nullptr;
  QLineEdit* txtKotoba = nullptr;
  QLabel* lblMojisuCaption = nullptr;
  QLabel* lblMojisu = nullptr;
  QLabel* lblOtosuCaption = nullptr;
  QLabel* lblOtosu = nullptr;
  QLabel* lblOnsu = nullptr;  // the sounds of the reading, while it is typed
  QLabel* lblHinshi = nullptr;
  QComboBox* cmbHin = nullptr;
  QLabel* lblShubetsu = nullptr;
  QLabel* lblKigo = nullptr;
  QComboBox* cmbKigo = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdNG = nullptr;
  QPushButton* cmdDEL = nullptr;
  QLabel* lblPicture = nullptr;
  QLabel* picWord = nullptr;
  QLabel* lblPictureFind = nullptr;
  QLineEdit* txtPictureFind = nullptr;
  QListWidget* lstPicture = nullptr;
  QPushButton* cmdPictureSet = nullptr;
  QPushButton* cmdPictureClear = nullptr;
  QLineEdit* txtKakushi = nullptr;
  QLabel* lblYourName = nullptr;
  QLabel* lblSave = nullptr;
  QPushButton* cmdSave = nullptr;
  QLabel* lblRead = nullptr;
  QPushButton* cmdRead = nullptr;
  QLabel* lblClear = nullptr;
  QPushButton* cmdClear = nullptr;
  QLabel* lblAdd = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdOboeta = nullptr;
  QPushButton* cmdEnd = nullptr;
  shell::KanaBoard* board_ = nullptr;
};

}  // namespace wadorimina::registration
