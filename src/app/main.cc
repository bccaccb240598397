// The program: Qt, the look, the platform services, every screen, Main.
#include <QApplication>
#include <QDir>

#include "app/register_screens.h"
#include "shell/app_context.h"
#include "shell/look.h"
#include "shell/qt_services.h"
#include "shell/screen.h"

int main(int argc, char** argv) {
  using namespace wadorimina;
  QApplication qapp(argc, argv);
  // The program ends only through its menu, never because a window closed.
  qapp.setQuitOnLastWindowClosed(false);
  shell::InstallAppLook(qapp);

  shell::AppContext app;
  shell::QtServices services;
  app.services = &services;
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
