// frmSameWord: the words stored under the reading being taught, beside the
// registration screen.
#pragma once

#include <QSize>
#include <functional>
#include <optional>
#include <vector>

#include "shell/form_names.h"
#include "shell/screen.h"
#include "store/store.h"

class QLabel;
class QTableWidget;

namespace wadorimina::registration {

using shell::kSameWordForm;

// The size of the screen the same-reading list stands to the right of: the
// shiritori screen when it is loaded, which another subsystem owns. nullopt
// (or no function): the registration screen, which is as wide.
using MainScreenSize = std::function<std::optional<QSize>()>;

class SameWordScreen : public shell::Screen {
  Q_OBJECT

 public:
  SameWordScreen(shell::AppContext& app, MainScreenSize main_size);

  void SetRows(const std::vector<store::WordRow>& rows);
  // To the right of the centred main screens, beside the wider of the
  // shiritori and the registration screen, so that it covers neither.
  void PlaceBesideMainScreens();

 protected:
  void OnLoad() override;

 private:
  QLabel* lblTitle = nullptr;
  QLabel* lblYomiCaption = nullptr;
  QLabel* lblKotobaCaption = nullptr;
  QTableWidget* grdSameWord = nullptr;
  MainScreenSize main_size_;
};

}  // namespace wadorimina::registration
