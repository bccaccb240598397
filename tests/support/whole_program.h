// The whole program on a folder, as main() builds it: every screen
// registered, scripted services, the end of the process recorded.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/register_screens.h"
#include "shell/app_context.h"
#include "shell/frm_menu.h"
#include "shell/screen.h"
#include "shell/scripted_services.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/temp_data_file.h"

namespace wadorimina::testing {

struct WholeProgram {
  explicit WholeProgram(const std::string& folder) : folder(folder) {
    app.services = &services;
    screens = std::make_unique<shell::ScreenRuntime>(app);
    app.EndProcess = [this](int status) { end_statuses.push_back(status); };
    app::RegisterScreens(*screens);
  }
  ~WholeProgram() { screens.reset(); }

  // Start-up on the folder; 0 when the program runs on. Returns once the
  // screens that start-up builds after the first paint are built too.
  int Start() {
    const int status = app::Main(app, folder);
    if (status == 0) {
      EXPECT_TRUE(WaitForEveryScreen());
    }
    return status;
  }
  // Runs the event loop until every screen of start-up is loaded.
  bool WaitForEveryScreen() {
    return WaitUntil([this] {
      for (const shell::LoadStep& step : shell::kLoadSteps) {
        if (!screens->IsLoaded(step.form_name)) return false;
      }
      return true;
    });
  }
  // Runs the event loop until done says so, for at most ten seconds.
  static bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  }
  shell::FrmMenu* Menu() {
    return qobject_cast<shell::FrmMenu*>(screens->Find(shell::kMenuForm));
  }
  bool Visible(const char* name) { return screens->IsVisible(name); }
  std::vector<std::string> VisibleScreens() {
    std::vector<std::string> names;
    for (shell::Screen* s : screens->Loaded()) {
      if (s->isVisible()) names.push_back(s->FormName().toStdString());
    }
    return names;
  }

  std::string folder;
  shell::ScriptedServices services;
  shell::AppContext app;
  std::unique_ptr<shell::ScreenRuntime> screens;
  std::vector<int> end_statuses;
};

// The program started on a fresh copy of the data file it ships with in
// folder, as after its first run, with these settings rows (key, value).
inline std::unique_ptr<WholeProgram> StartOnShippedData(
    const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string>>& settings) {
  const std::filesystem::path path = folder / "PALODT.MDB";
  std::filesystem::remove(path);
  std::filesystem::copy_file(DefaultDataFilePath(), path);
  store::DataFileSlot slot;
  EXPECT_FALSE(store::OpenDataFile(slot, path.string()));
  slot.DataFile->AddSetting("起動済", std::string("一度起動されました"));
  for (const auto& [key, value] : settings) {
    slot.DataFile->AddSetting(key, value);
  }
  store::CloseDataFile(slot);
  auto program = std::make_unique<WholeProgram>(folder.string());
  EXPECT_EQ(program->Start(), 0);
  return program;
}

}  // namespace wadorimina::testing
