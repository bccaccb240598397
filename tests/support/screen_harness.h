// Driving screens in tests as a user would: controls reached by their
// control names, a runtime with scripted services on a data file, and a stub
// menu for the screens to return to.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

#include "shell/app_context.h"
#include "shell/form_names.h"
#include "shell/screen.h"
#include "shell/scripted_services.h"

namespace wadorimina::testing {

// The control of that name on the screen; a missing one fails the test.
template <class T = QWidget>
T* Child(QWidget* screen, const QString& name) {
  EXPECT_TRUE(screen) << name.toStdString();
  T* child = screen ? screen->findChild<T*>(name) : nullptr;
  EXPECT_TRUE(child) << name.toStdString();
  return child;
}
template <class T = QWidget>
T* Child(QWidget* screen, const char* name) {
  return Child<T>(screen, QString::fromUtf8(name));
}

inline void Click(QWidget* screen, const char* button) {
  if (auto* b = Child<QPushButton>(screen, button)) b->click();
}

// Replaces the box's text, as typing over its whole text does.
inline void Type(QWidget* screen, const char* box, const char* text) {
  if (auto* b = Child<QLineEdit>(screen, box))
    b->setText(QString::fromUtf8(text));
}

// A screen with nothing on it, standing in for another subsystem's screen.
class StubScreen : public shell::Screen {
 public:
  StubScreen(shell::AppContext& app, const QString& form_name,
             const QString& caption)
      : Screen(app, form_name, caption) {
    resize(200, 100);
  }
  // Captioned "ワドリミナ　（form_name）".
  StubScreen(shell::AppContext& app, const QString& form_name)
      : StubScreen(app, form_name, "ワドリミナ　（" + form_name + "）") {}
};

// A runtime with scripted services and a stub menu registered. The test
// hands it the data file and registers the subsystem's screens.
struct ScreenBench {
  ScreenBench() {
    app.services = &services;
    runtime = std::make_unique<shell::ScreenRuntime>(app);
    runtime->Register(shell::kMenuForm, [](shell::AppContext& a) {
      return new StubScreen(a, shell::kMenuForm, "ワドリミナ　（メニュー）");
    });
  }
  ~ScreenBench() { runtime.reset(); }

  void UseDataFile(std::unique_ptr<store::Store> data_file,
                   const std::string& path) {
    app.data.DataFilePath = path;
    app.data.DataFile = std::move(data_file);
  }

  // What a menu button does: show the screen, then hide the menu.
  shell::Screen* OpenFromMenu(const char* form) {
    runtime->Show(form);
    runtime->Hide(shell::kMenuForm);
    return runtime->Find(form);
  }
  // The control of that name on the loaded screen form.
  template <class T = QWidget>
  T* Control(const char* form, const char* name) {
    return Child<T>(runtime->Find(form), name);
  }

  shell::ScriptedServices services;
  shell::AppContext app;
  std::unique_ptr<shell::ScreenRuntime> runtime;
};

}  // namespace wadorimina::testing
