// frmHaikuNote: the haiku notebook, newest poem first, opened from the
// haiku screen. It reads the notebook file each time it is shown.
#pragma once

#include <string>
#include <vector>

#include "haiku/notebook.h"
#include "shell/form_names.h"
#include "shell/screen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wadorimina::haiku {

using shell::kHaikuNoteForm;

inline constexpr const char* kEmptyNotebook =
    "まだ一句も詠んでいません。「はいく」ボタンで詠んだ句がここにたまります。";

// The notebook as the screen shows it: each poem's day and poet, then its
// three lines with their readings.
std::string NotebookText(const std::vector<Poem>& poems);

class NoteScreen : public shell::Screen {
  Q_OBJECT

 public:
  explicit NoteScreen(shell::AppContext& app);

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

 private:
  void cmdEnd_Click();
  void ReturnToMenu();

  QLabel* lblTitle = nullptr;
  QLabel* lblNote = nullptr;
  QPlainTextEdit* txtNote = nullptr;
  QLabel* lblFile = nullptr;
  QPushButton* cmdEnd = nullptr;
};

}  // namespace wadorimina::haiku
