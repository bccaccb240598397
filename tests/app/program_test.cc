// The program itself, started as a person would from a terminal: what it
// answers without ever opening a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QLabel>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "shell/app_context.h"
#include "shell/screen.h"
#include "shell/scripted_services.h"
#include "shell/startup.h"
#include "support/temp_data_file.h"

namespace wadorimina::app {
namespace {

// Runs the built program through a shell and checks its exit status, standard output and standard
// error. Each test makes one RunProgram call and reads the Outcome; the version test also loads
// the menu screen in-process, so its expected text comes from the menu's own label.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Without any display: a program that tried to open a window would fail.
Outcome RunProgram(const std::string& args) {
  testing::TempDir dir;
  // The popen pipe carries standard output alone; a file for standard error lets the tests check
  // the two apart.
  const std::string err_path = (dir.path() / "err").string();
  // The shell splits args into words: "--data-folder /tmp/x --colour" arrives as three arguments.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "
      "'" WADORIMINA_PROGRAM "' " +
      args + " 2>'" + err_path + "'";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    outcome.out.append(buffer, got);
  }
  // Waits for the shell to end, so the error file is complete before it is read below.
  const int status = pclose(pipe);
  // WEXITSTATUS means something only after a normal exit; -1 lies outside its 0 to 255 and so
  // matches no expected status.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(err_path);
  std::ostringstream text;
  // An empty file sets failbit on text, but str() still returns "".
  text << err.rdbuf();
  outcome.err = text.str();
  return outcome;
}

// What the menu shows as its version.
std::string MenuVersion() {
  shell::ScriptedServices services;
  shell::AppContext app;
  app.services = &services;
  shell::ScreenRuntime screens(app);
  shell::RegisterScreens(screens);
  shell::Screen* menu = screens.Load("frmMenu");
  return menu->findChild<QLabel*>("lblVersion")->text().toStdString();
}

TEST(ProgramTest, VersionPrintsTheMenusVersionText) {
  const Outcome outcome = RunProgram("--version");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "ワドリミナ " + MenuVersion() + "\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(ProgramTest, HelpPrintsHowToCallIt) {
  const Outcome outcome = RunProgram("--help");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("使い方: wadorimina [オプション]\n"))
      << outcome.out;
  EXPECT_NE(outcome.out.find("--data-folder"), std::string::npos);
  EXPECT_EQ(outcome.err, "");
}

TEST(ProgramTest, AWrongCallIsAMessageOnStandardErrorAndStatusTwo) {
  // A known option with its value comes first, so the message must name only --colour.
  const Outcome outcome = RunProgram("--data-folder /tmp/x --colour");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "wadorimina: 知らないオプションです: --colour\n"
            "使い方は「wadorimina --help」で分かります。\n");
}

}  // namespace
}  // namespace wadorimina::app
