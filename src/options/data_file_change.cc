#include "options/data_file_change.h"

#include "options/data_file_switch.h"
#include "shell/form_names.h"

namespace wadorimina::options {

std::optional<store::OpenError> ChangeDataFile(store::DataFileSlot& slot,
                                               store::Settings& settings,
                                               const std::string& path,
                                               DataFileChangeView& view) {
  // The old file is closed only once the chosen one has opened, so that a
  // wrong choice leaves the program working on the file it had.
  if (auto error = SwitchDataFile(slot, path)) return error;
  view.ShowProgress(2);
  if (auto failure = store::LoadSettings(*slot.DataFile, settings)) {
    view.ReportSettingsNotRead(*failure);
  }
  view.ShowProgress(3);
  view.ShowStartScreens();
  view.ShowProgress(4);
  view.ShowSettings();
  view.ShowProgress(5);
  view.Unload(shell::kHaikuRuleForm);
  view.ShowProgress(6);
  view.Repaint();
  view.Load(shell::kHaikuRuleForm);
  view.ShowProgress(7);
  view.Unload(shell::kTorokuForm);
  view.ShowProgress(8);
  view.Repaint();
  view.Load(shell::kTorokuForm);
  view.Unload(shell::kSameWordForm);
  view.Load(shell::kSameWordForm);
  view.ShowProgress(9);
  view.Repaint();
  return std::nullopt;
}

}  // namespace wadorimina::options
