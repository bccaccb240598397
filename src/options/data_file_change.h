// The change of data file on the options screen once a file is chosen:
// the switch, the new settings, and the screens whose lists come from the
// data file rebuilt, with the progress the splash screen shows. No widgets:
// the screen does what the view is told.
#pragma once

#include <optional>
#include <string>

#include "store/settings.h"
#include "store/store.h"

namespace wadorimina::options {

class DataFileChangeView {
 public:
  virtual ~DataFileChangeView() = default;
  virtual void ShowProgress(int value) = 0;
  virtual void Repaint() = 0;
  // Settings rows the new file could not give keep their old values.
  virtual void ReportSettingsNotRead(const store::Failure& failure) = 0;
  // The options screen reads the new file's start screens, then shows the
  // new settings.
  virtual void ShowStartScreens() = 0;
  virtual void ShowSettings() = 0;
  // Unloading runs the screen's way back to the menu; the view keeps the
  // menu as it was and the splash screen in front.
  virtual void Unload(const char* form_name) = 0;
  virtual void Load(const char* form_name) = 0;
};

// Opens path in place of the open data file (SwitchDataFile), loads its
// settings and rebuilds the screens bound to it. On an error nothing has
// changed and the view has been told nothing.
std::optional<store::OpenError> ChangeDataFile(store::DataFileSlot& slot,
                                               store::Settings& settings,
                                               const std::string& path,
                                               DataFileChangeView& view);

}  // namespace wadorimina::options
