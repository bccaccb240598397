/*
 * Turns a store error into one message box and a bool, so that a caller needs only to stop on
 * false. SaveSettingsOrTell and GuardStore both report through ReportStoreFailure.
 */
#include "shell/store_failures.h"

#include <exception>

namespace wadorimina::shell {

void ReportStoreFailure(AppContext& app, std::string_view what,
                        const store::Failure& failure) {
  app.services->MsgBox(
      store::FailureMessage(what, app.data.DataFilePath, failure), kMbOk);
}

bool SaveSettingsOrTell(AppContext& app, const store::Settings& before) {
  const std::optional<store::Failure> failure =
      store::SaveSettings(app.db(), app.settings);
  if (!failure) return true;
  app.settings = before;
  ReportStoreFailure(app, kSettingsNotSaved, *failure);
  return false;
}

bool GuardStore(AppContext& app, std::string_view what,
                const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    // An open store classifies its own error; with no data file open there is only the exception
    // to go by.
    const store::Failure failure = app.data.DataFile
                                       ? app.data.DataFile->Classify(e)
                                       : store::FailureOf(e);
    ReportStoreFailure(app, what, failure);
    return false;
  }
}

}  // namespace wadorimina::shell
