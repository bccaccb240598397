// The program: the command line, Qt, the look, the platform services, every
// screen, Main.
#include <QApplication>
#include <QDir>
#include <iostream>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/register_screens.h"
#include "shell/app_context.h"
#include "shell/look.h"
#include "shell/menu_pictures.h"
#include "shell/qt_services.h"
#include "shell/screen.h"

int main(int argc, char** argv) {
  using namespace wadorimina;
  // Read before Qt starts, so that --help and --version need no display.
  const app::CommandLine line =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case app::CommandLine::Action::kHelp:
      std::cout << app::HelpText();
      return 0;
    case app::CommandLine::Action::kVersion:
      std::cout << app::VersionText();
      return 0;
    case app::CommandLine::Action::kWrong:
      std::cerr << app::WrongCallText(line);
      return 2;
    case app::CommandLine::Action::kRun:
      break;
  }

  QApplication qapp(argc, argv);
  // The desktop matches the windows to the menu entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(WADORIMINA_APP_ID));
  // The installed icon; the splash screen's friend when run from a build.
  QApplication::setWindowIcon(QIcon::fromTheme(
      QStringLiteral("wadorimina"), QIcon(shell::SplashPicture(64))));
  // The program ends only through its menu, never because a window closed.
  qapp.setQuitOnLastWindowClosed(false);
  shell::InstallAppLook(qapp);

  shell::AppContext app;
  shell::QtServices services;
  services.StartVoice();
  app.services = &services;

  if (line.data_folder) {
    if (auto status = app::EnterDataFolder(*line.data_folder,
                                           app::Surroundings::OfThisProcess(),
                                           services, std::cerr)) {
      return *status;
    }
  }

  shell::ScreenRuntime screens(app);
  services.SetParentProvider(
      [&screens]() -> QWidget* { return screens.Active(); });
  app.EndProcess = [](int status) { QCoreApplication::exit(status); };
  app::RegisterScreens(screens);

  if (const int status = app::Main(app, QDir::currentPath().toStdString())) {
    return status;
  }
  return qapp.exec();
}
