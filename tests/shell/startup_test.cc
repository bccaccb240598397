// Start-up, the first run, the menu and shut-down, on a tiny data file with
// scripted services and the program's own screens.
#include "shell/startup.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/register_screens.h"
#include "shell/frm_menu.h"
#include "shell/frm_start.h"
#include "shell/screen.h"
#include "shell/scripted_services.h"
#include "shell/store_failures.h"
#include "store/store_test_access.h"
#include "support/faults.h"
#include "support/screen_harness.h"
#include "support/temp_data_file.h"
#include "support/whole_program.h"

namespace wadorimina::shell {
namespace {

using testing::TempDataFile;

// The lines of a message are parted by a lone carriage return. ぽりん is the computer player's name
// when the settings hold none.
const std::string kFirstRunText =
    "まず名前を決めてください。\rこのままだと、「ぽりん」になります。(^^;)";
const std::string kGoodbyeText = "また遊ぼうね(^_^)/~";

using Program = testing::WholeProgram;

// A data file that has been started before, with one settings row.
void StartedBefore(TempDataFile& file, const std::string& key,
                   const std::string& value) {
  // This row marks the file as started before; without it the program treats the start as a first
  // run. The file is closed at the end so that the program can open it by itself.
  file.store().AddSetting("起動済", std::string("一度起動されました"));
  file.store().AddSetting(key, value);
  file.Close();
}
using testing::Child;

QProgressBar* Bar(FrmStart* splash) {
  return Child<QProgressBar>(splash, "barJunbi");
}
// The buttons are numbered from 0, the same numbers that PressButton takes and LastButton gives.
QPushButton* MenuButton(FrmMenu* menu, int i) {
  return Child<QPushButton>(menu, QStringLiteral("cmdBtn%1").arg(i));
}
std::string TitleOf(FrmMenu* menu) {
  return Child<QLabel>(menu, "lblTitle")->text().toStdString();
}

// Holds one data file for a test. The order is Prepare, which writes rows and closes the file,
// then Run, which starts the program on its folder. Tests that go through a table of cases make a
// new file for each case instead.
class StartupTest : public ::testing::Test {
 protected:
  // A data file that has been started before, with these settings rows.
  void Prepare(std::vector<std::pair<std::string, std::string>> rows,
               bool started_before = true) {
    if (started_before) rows.emplace_back("起動済", "一度起動されました");
    for (const auto& [key, value] : rows) file_.store().AddSetting(key, value);
    file_.Close();
  }
  std::unique_ptr<Program> Run() {
    auto program = std::make_unique<Program>(file_.dir().string());
    // A failed start is noted but the program is still returned, so the test goes on to its own
    // checks.
    EXPECT_EQ(program->Start(), 0);
    return program;
  }
  // Reads the value from the file through a newly opened store, so it shows what was really
  // written and not what the program holds in memory.
  std::optional<store::Text> StoredSetting(const std::string& key) {
    auto store = file_.Reopen();
    auto value = store->FindSetting(key);
    store.reset();
    return value;
  }

  TempDataFile file_;
};

TEST_F(StartupTest, FirstRunAsksForNamesAndShowsOnlyTheOptions) {
  file_.Close();
  Program program(file_.dir().string());
  std::vector<std::string> visible_while_asking;
  // Called while the message is up, which is the one moment to see what stands behind it. It then
  // answers as the scripted services would by themselves.
  program.services.respond = [&](const std::string&, int flags) {
    visible_while_asking = program.VisibleScreens();
    return ScriptedServices::DefaultAnswer(flags);
  };
  std::vector<int> progress;
  // Registering the name again replaces the program's own factory. That lets the test connect to
  // the bar after the splash screen is built and before its first step.
  program.screens->Register("frmStart", [&](AppContext& app) {
    auto* splash = new FrmStart(app);
    QObject::connect(Bar(splash), &QProgressBar::valueChanged,
                     [&](int v) { progress.push_back(v); });
    return splash;
  });
  ASSERT_EQ(program.Start(), 0);

  ASSERT_EQ(program.services.messages.size(), 1u);
  EXPECT_EQ(program.services.messages[0].text, kFirstRunText);
  EXPECT_EQ(program.services.messages[0].flags, kMbOk);
  EXPECT_EQ(visible_while_asking, std::vector<std::string>{"frmStart"});
  EXPECT_EQ(program.VisibleScreens(), std::vector<std::string>{"frmOption"});
  auto* next =
      program.screens->Find("frmOption")->findChild<QWidget*>("lblNext");
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->isVisible());
  // The menu is loaded though hidden: the options screen comes first, and the menu waits for it to
  // be answered.
  EXPECT_TRUE(program.screens->IsLoaded("frmMenu"));
  EXPECT_FALSE(program.screens->IsLoaded("frmStart"));
  EXPECT_EQ(progress.back(), 13) << "the bar stays at 13 on the first run";
  // Back at zero means that every start of the busy state was matched by an end.
  EXPECT_EQ(program.services.busy_depth, 0);

  // 決める on the options screen brings the menu.
  auto* ok =
      program.screens->Find("frmOption")->findChild<QPushButton*>("cmdOK");
  ASSERT_TRUE(ok);
  ok->click();
  EXPECT_EQ(program.VisibleScreens(), std::vector<std::string>{"frmMenu"});
  EXPECT_EQ(TitleOf(program.Menu()), "ぽりん と 遊ぼ");

  // Read while the program is still running, so the marker has to be written during the start and
  // not at shut-down.
  auto store = file_.Reopen();
  EXPECT_EQ(store->FindSetting("起動済"),
            std::optional<store::Text>(std::string("一度起動されました")));
  store.reset();

  // The next start is no first run.
  program.screens.reset();
  // The screens go before the data they work on, and both go before a second program opens the
  // same file.
  store::CloseDataFile(program.app.data);
  auto again = Run();
  EXPECT_TRUE(again->services.messages.empty());
  EXPECT_EQ(again->VisibleScreens(), std::vector<std::string>{"frmMenu"});
}

TEST_F(StartupTest, FirstRunNamesTheComputerPlayer) {
  // The file already has a setting but no marker, so the missing marker alone makes this a first
  // run. The stored name takes the place of the default in the message.
  Prepare({{"ぼくの名前", "たまご"}}, /*started_before=*/false);
  auto program = Run();
  ASSERT_EQ(program->services.messages.size(), 1u);
  EXPECT_EQ(
      program->services.messages[0].text,
      "まず名前を決めてください。\rこのままだと、「たまご」になります。(^^;)");
}

// Leaving the options without 決める must not leave the user with no window at all.
TEST_F(StartupTest, FirstRunOptionsClosedWithTheCloseButtonShowsTheMenu) {
  Prepare({}, /*started_before=*/false);
  auto program = Run();
  auto* close =
      program->screens->Find("frmOption")->findChild<QPushButton*>("cmdEnd");
  ASSERT_TRUE(close);
  close->click();
  EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmMenu"});
}

// The bar tells its value when it changes, and each value is noted with the screen loaded last at
// that moment. With しりとり as the start screen, 6 comes once frmShiri is loaded and 12 once the menu
// is; with the menu as the start screen the bar goes from 4 straight to 12.
TEST_F(StartupTest, ProgressRunsOneToFourteenAsTheStartScreensLoad) {
  struct {
    const char* start_form;
    std::vector<std::pair<int, std::string>> seen;  // value, last loaded
  } cases[] = {
      {"メニュー",
       {{1, "frmStart"},
        {2, "frmStart"},
        {3, "frmStart"},
        {4, "frmStart"},
        {12, "frmMenu"},
        {13, "frmMenu"},
        {14, "frmMenu"}}},
      {"しりとり",
       {{1, "frmStart"},
        {2, "frmStart"},
        {3, "frmStart"},
        {4, "frmStart"},
        {6, "frmShiri"},
        {12, "frmMenu"},
        {13, "frmMenu"},
        {14, "frmMenu"}}},
  };
  for (const auto& c : cases) {
    TempDataFile file;
    StartedBefore(file, "開始時画面", c.start_form);
    // Made after the file, so that it is gone again before the file is removed.
    Program program(file.dir().string());
    std::vector<std::pair<int, std::string>> seen;
    program.screens->Register("frmStart", [&](AppContext& app) {
      auto* splash = new FrmStart(app);
      QObject::connect(Bar(splash), &QProgressBar::valueChanged, [&](int v) {
        // Loaded() is in the order of loading, so its last entry is the newest screen.
        seen.emplace_back(
            v, program.screens->Loaded().back()->FormName().toStdString());
      });
      return splash;
    });
    ASSERT_EQ(program.Start(), 0);
    EXPECT_EQ(seen, c.seen) << c.start_form;
  }
}

// Records, at the first paint of each window, which screens were loaded.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(ScreenRuntime& screens) : screens_(screens) {
    // A filter on the application sees the events of all its objects, so screens that do not exist
    // yet are covered as well.
    qApp->installEventFilter(this);
  }
  ~PaintSpy() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* screen = qobject_cast<Screen*>(watched);
    // Screens are noted at their first paint; later paints must not overwrite the list with one
    // that has grown. Widgets inside a screen are no Screen themselves and are passed over.
    if (event->type() == QEvent::Paint && screen &&
        !loaded_at_paint.count(screen->FormName().toStdString())) {
      std::vector<std::string> names;
      for (Screen* s : screens_.Loaded()) {
        names.push_back(s->FormName().toStdString());
      }
      loaded_at_paint[screen->FormName().toStdString()] = names;
    }
    // False lets the event go on to its receiver, so watching changes nothing.
    return false;
  }
  std::map<std::string, std::vector<std::string>> loaded_at_paint;

 private:
  ScreenRuntime& screens_;
};

std::vector<std::string> LoadedNames(ScreenRuntime& screens) {
  std::vector<std::string> names;
  for (Screen* s : screens.Loaded())
    names.push_back(s->FormName().toStdString());
  return names;
}

// Checks the loaded screens three times: when Main returns, at the first paint of the start
// screen, and when everything is built. The first two must agree, which shows that the rest had
// not been built before the user saw something.
TEST_F(StartupTest, TheOtherScreensAreBuiltOnlyOnceTheStartScreenIsDrawn) {
  struct {
    const char* start_form;
    const char* shown;
    std::vector<std::string> before_paint;
  } cases[] = {
      {"メニュー", "frmMenu", {"frmMenu"}},
      {"しりとり", "frmShiri", {"frmShiri", "frmMenu"}},
      {"同じ読みの言葉", "frmSameWord", {"frmSameWord", "frmMenu"}},
  };
  for (const auto& c : cases) {
    TempDataFile file;
    StartedBefore(file, "開始時画面", c.start_form);
    Program program(file.dir().string());
    // Made after the program, so it stops watching before the runtime it refers to is destroyed.
    PaintSpy spy(*program.screens);
    ASSERT_EQ(app::Main(program.app, program.folder), 0);
    EXPECT_EQ(LoadedNames(*program.screens), c.before_paint) << c.start_form;
    ASSERT_TRUE(program.WaitForEveryScreen()) << c.start_form;
    // A screen that was never painted has no entry, and the empty list it gives here fails the
    // comparison.
    EXPECT_EQ(spy.loaded_at_paint[c.shown], c.before_paint) << c.start_form;
    // The rest in their own order after the start screens.
    std::vector<std::string> expected = c.before_paint;
    // The start screens keep their place at the front and are skipped when their turn comes. With
    // しりとり the list is frmShiri, frmMenu and then the other steps in their own order.
    for (const LoadStep& step : kLoadSteps) {
      if (std::find(expected.begin(), expected.end(), step.form_name) ==
          expected.end()) {
        expected.push_back(step.form_name);
      }
    }
    EXPECT_EQ(LoadedNames(*program.screens), expected) << c.start_form;
    EXPECT_EQ(program.VisibleScreens(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(program.services.messages.empty());
  }
}

TEST_F(StartupTest, AScreenWantedBeforeItsTurnIsBuiltThen) {
  Prepare({});
  Program program(file_.dir().string());
  ASSERT_EQ(app::Main(program.app, program.folder), 0);
  // Makes sure the screen is still waiting for its turn; otherwise the button would prove nothing.
  ASSERT_FALSE(program.screens->IsLoaded("frmToroku"));
  program.Menu()->PressButton(5);
  EXPECT_EQ(program.VisibleScreens(), std::vector<std::string>{"frmToroku"});
  ASSERT_TRUE(program.WaitForEveryScreen());
  // Building the remaining screens in the background must neither bring one to the front nor bring
  // the menu back.
  EXPECT_EQ(program.VisibleScreens(), std::vector<std::string>{"frmToroku"});
  const auto loaded = LoadedNames(*program.screens);
  // When the turn of frmToroku comes it is loaded already, and it must not be built a second time.
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "frmToroku"), 1);
}

TEST_F(StartupTest, NoScreenIsBuiltOnceShutDownHasBegun) {
  Prepare({});
  Program program(file_.dir().string());
  ASSERT_EQ(app::Main(program.app, program.folder), 0);
  // Main has returned with the other loads still waiting, so the shut-down begins before any of
  // them has run.
  program.Menu()->ShutDown();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QTimer wait;
  wait.setSingleShot(true);
  wait.start(1200);  // past the loads' longest wait for a paint
  while (wait.isActive()) QCoreApplication::processEvents();
  // The menu alone is left: none of the waiting loads was carried out after the shut-down began.
  EXPECT_EQ(LoadedNames(*program.screens), std::vector<std::string>{"frmMenu"});
}

// The setting 開始時画面 names a screen by its caption, not by its form name. A caption in the table of
// steps that differed from the screen's own would break that choice.
TEST_F(StartupTest, EveryStartUpScreenHasTheCaptionItIsFoundBy) {
  Prepare({});
  auto program = Run();
  for (const LoadStep& step : kLoadSteps) {
    Screen* screen = program->screens->Find(step.form_name);
    ASSERT_TRUE(screen) << step.form_name;
    EXPECT_EQ(screen->Caption().toStdString(), step.caption);
  }
}

TEST_F(StartupTest, AScreenThatCannotBeBuiltIsToldAndTheProgramGoesOn) {
  struct {
    const char* start_form;
    const char* broken;
    // Keeps the exception with its real type, so one table can hold both a lack of memory and an
    // error nobody expected, which lead to different messages.
    std::exception_ptr error;
    std::string message;
    std::vector<std::string> visible;
  } cases[] = {
      {"はいく",
       "frmHaiku",
       std::make_exception_ptr(std::bad_alloc()),
       "「はいく」の画面を開けませんでした。\rメモリが足りません。"
       "ほかのプログラムを閉じてから、やり直してください。",
       {"frmMenu"}},
      {"メニュー",
       "frmToroku",
       std::make_exception_ptr(std::runtime_error("broken")),
       "「言葉登録」の画面を開けませんでした。\r"
       "原因のわからないエラーです（番号 0）。",
       {"frmMenu"}},
  };
  for (const auto& c : cases) {
    TempDataFile file;
    StartedBefore(file, "開始時画面", c.start_form);
    Program program(file.dir().string());
    // The return type is written out because the body has no return statement, and the factory
    // would otherwise be taken to give nothing.
    program.screens->Register(c.broken, [&](AppContext&) -> Screen* {
      std::rethrow_exception(c.error);
    });
    ASSERT_EQ(app::Main(program.app, program.folder), 0) << c.broken;
    // Until every other screen is built and the broken one was tried.
    EXPECT_TRUE(Program::WaitUntil([&] {
      for (const LoadStep& step : kLoadSteps) {
        if (step.form_name != std::string(c.broken) &&
            !program.screens->IsLoaded(step.form_name)) {
          return false;
        }
      }
      return !program.services.messages.empty();
    }));
    // One message, even where the broken screen is both the start screen and one of the load
    // steps.
    ASSERT_EQ(program.services.messages.size(), 1u) << c.broken;
    EXPECT_EQ(program.services.messages[0].text, c.message);
    EXPECT_EQ(program.VisibleScreens(), c.visible) << c.broken;
    EXPECT_FALSE(program.screens->IsLoaded(c.broken));
    // Every other screen is there.
    for (const LoadStep& step : kLoadSteps) {
      if (step.form_name != std::string(c.broken)) {
        EXPECT_TRUE(program.screens->IsLoaded(step.form_name))
            << step.form_name;
      }
    }
    EXPECT_EQ(program.services.busy_depth, 0);
    // Its menu button tries again and tells again; the menu stays.
    for (int i = 0; i < kMenuButtons; ++i) {
      // Finds the broken screen's button by its form name, so the test does not depend on the
      // order of the menu.
      if (kMenuEntries[i].form != std::string(c.broken)) continue;
      program.Menu()->PressButton(i);
      EXPECT_EQ(program.services.messages.size(), 2u);
      EXPECT_EQ(program.VisibleScreens(), std::vector<std::string>{"frmMenu"});
    }
  }
}

TEST_F(StartupTest, AMenuThatCannotBeBuiltIsToldAndEnds) {
  Prepare({});
  Program program(file_.dir().string());
  // Without the menu there is nothing to fall back on, so this failure ends the start, unlike that
  // of any other screen above.
  program.screens->Register(
      "frmMenu", [](AppContext&) -> Screen* { throw std::bad_alloc(); });
  EXPECT_NE(app::Main(program.app, program.folder), 0);
  ASSERT_EQ(program.services.messages.size(), 1u);
  // Searching backwards from position 0 can match nowhere but at the start, so a result of 0 means
  // that the text begins with these words. The tests below use the same check.
  EXPECT_EQ(
      program.services.messages[0].text.rfind(
          "「メニュー」の画面を開けませんでした。\rメモリが足りません。", 0),
      0u);
  EXPECT_TRUE(program.VisibleScreens().empty());
  EXPECT_EQ(program.services.busy_depth, 0);
}

// A name that belongs to no screen gives the menu, without a message. The splash screen is gone in
// all the cases.
TEST_F(StartupTest, StartFormChoosesTheStartScreen) {
  struct {
    const char* start_form;
    std::vector<std::string> visible;
  } cases[] = {
      {"メニュー", {"frmMenu"}},
      {"しりとり", {"frmShiri"}},
      {"はいく", {"frmHaiku"}},
      {"同じ読みの言葉", {"frmSameWord"}},
      {"どこにもない", {"frmMenu"}},
      {"", {"frmMenu"}},  // matches only the splash screen, which goes
  };
  for (const auto& c : cases) {
    TempDataFile file;
    StartedBefore(file, "開始時画面", c.start_form);
    Program program(file.dir().string());
    ASSERT_EQ(program.Start(), 0);
    EXPECT_EQ(program.VisibleScreens(), c.visible) << c.start_form;
    EXPECT_TRUE(program.services.messages.empty());
    EXPECT_EQ(program.services.busy_depth, 0);
    EXPECT_FALSE(program.screens->IsLoaded("frmStart"));
  }
}

// While the lock is on, the rule screens, the options and the word registration give way to the
// menu. The game しりとり is not behind it and opens with the lock on too.
TEST_F(StartupTest, AStartScreenBehindTheLockGivesTheMenuWhileItIsOn) {
  struct {
    const char* start_form;
    const char* lock;
    std::vector<std::string> visible;
  } cases[] = {
      {"しりとりルール", "1", {"frmMenu"}},
      {"俳句のルール", "1", {"frmMenu"}},
      {"オプション", "1", {"frmMenu"}},
      {"言葉登録", "1", {"frmMenu"}},
      {"しりとり", "1", {"frmShiri"}},
      {"しりとりルール", "0", {"frmShiriRule"}},
      {"オプション", "0", {"frmOption"}},
  };
  for (const auto& c : cases) {
    TempDataFile file;
    // Written before StartedBefore, which closes the file.
    file.store().AddSetting("おとなの人だけ", std::string(c.lock));
    StartedBefore(file, "開始時画面", c.start_form);
    Program program(file.dir().string());
    ASSERT_EQ(program.Start(), 0);
    EXPECT_EQ(program.VisibleScreens(), c.visible)
        << c.start_form << " lock " << c.lock;
    EXPECT_TRUE(program.services.messages.empty());
    // The start goes to the menu quietly and asks for no digits.
    EXPECT_TRUE(program.services.digit_questions.empty());
  }
}

TEST_F(StartupTest, TheMenuSeedsTheGeneratorWhenItLoads) {
  Prepare({});
  Program program(file_.dir().string());
  Random unseeded;
  // The first draw of a generator that nobody seeded; the program's own first draw has to differ
  // from it once the menu has loaded.
  const double first_unseeded = unseeded.Next();
  ASSERT_EQ(program.Start(), 0);
  EXPECT_NE(program.app.random.Next(), first_unseeded);
  // Seeding afterwards makes the draws repeatable.
  program.app.random.Seed(7);
  const double a = program.app.random.Next();
  program.app.random.Seed(7);
  EXPECT_EQ(program.app.random.Next(), a);
}

TEST_F(StartupTest, ShiritoriAtStartKeepsTheMenuHiddenUntilItCloses) {
  Prepare({{"開始時画面", "しりとり"}});
  auto program = Run();
  // The menu is loaded at this point but hidden, and appears only when the game is closed.
  EXPECT_EQ(program->screens->Active()->FormName(), "frmShiri");
  program->screens->Find("frmShiri")->close();
  EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmMenu"});
  EXPECT_FALSE(program->screens->IsLoaded("frmShiri"));
  // Shown again, it is loaded afresh.
  program->Menu()->PressButton(1);
  EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmShiri"});
}

// The numbers 0 to 5 choose their button. Anything else falls back to button 0: 6 is one past the
// end, -1 lies below it, and "abc" and the empty text are no numbers.
TEST_F(StartupTest, MenuFocusesTheLastButton) {
  struct {
    const char* last_control;
    int focused;
  } cases[] = {{"3", 3},  {"0", 0},   {"5", 5}, {"6", 0},
               {"-1", 0}, {"abc", 0}, {"", 0}};
  for (const auto& c : cases) {
    TempDataFile file;
    StartedBefore(file, "最終コントロール", c.last_control);
    Program program(file.dir().string());
    ASSERT_EQ(program.Start(), 0);
    FrmMenu* menu = program.Menu();
    ASSERT_TRUE(menu && menu->isVisible());
    // focusWidget() tells which child of the menu holds the focus in its window, whether or not
    // the window system has made that window active.
    EXPECT_EQ(menu->focusWidget(), MenuButton(menu, c.focused))
        << c.last_control;
  }
}

TEST_F(StartupTest, EachMenuButtonOpensItsScreenAndHidesTheMenu) {
  Prepare({});
  auto program = Run();
  // In the order of the buttons, so the index is also the number that LastButton gives.
  const char* targets[] = {"frmShiriRule", "frmShiri",  "frmHaikuRule",
                           "frmHaiku",     "frmOption", "frmToroku"};
  for (int i = 0; i < kMenuButtons; ++i) {
    MenuButton(program->Menu(), i)->click();
    EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{targets[i]});
    EXPECT_EQ(program->Menu()->LastButton(), i);
    // Closing it brings the menu back, which sets its title again.
    program->app.settings.MyName = "ぱむ" + std::to_string(i);
    program->screens->Find(targets[i])->close();
    EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmMenu"});
    // The name differs in each round, so a title set once at loading would fail here. The menu has
    // to set it whenever it comes back.
    EXPECT_EQ(TitleOf(program->Menu()),
              "ぱむ" + std::to_string(i) + " と 遊ぼ");
  }
}

TEST_F(StartupTest, EndAnsweredCancelChangesNothing) {
  Prepare({{"最終コントロール", "2"}});
  auto program = Run();
  // The next message is answered with Cancel instead of the default OK.
  program->services.answers = {kIdCancel};
  // Makes 4 the last button used, while the file still holds 2. A save that happened in spite of
  // Cancel would show in the stored value below.
  MenuButton(program->Menu(), 4)->click();
  program->screens->Find("frmOption")->close();
  const auto loaded = program->screens->Loaded();
  Child<QPushButton>(program->Menu(), "cmdEnd")->click();
  ASSERT_EQ(program->services.messages.size(), 1u);
  EXPECT_EQ(program->services.messages[0].text, kGoodbyeText);
  EXPECT_EQ(program->services.messages[0].flags, kMbOkCancel + kMbInformation);
  EXPECT_TRUE(program->end_statuses.empty());
  EXPECT_FALSE(program->app.flags.ShuttingDown);
  EXPECT_TRUE(program->app.data.DataFile);
  EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmMenu"});
  // Compares the screen objects themselves, so this also fails if one was unloaded and built anew.
  EXPECT_EQ(program->screens->Loaded(), loaded);
  EXPECT_EQ(program->app.data.DataFile->FindSetting("最終コントロール"),
            std::optional<store::Text>(std::string("2")));
}

TEST_F(StartupTest, EndAnsweredOkSavesAndEnds) {
  Prepare({{"最終コントロール", "2"}});
  auto program = Run();
  MenuButton(program->Menu(), 5)->click();
  program->screens->Find("frmToroku")->close();
  // Changed in memory alone, so it can reach the file only by the save at shut-down.
  program->app.settings.YourName = "はなこ";
  Child<QPushButton>(program->Menu(), "cmdEnd")
      ->click();  // answered OK by default
  EXPECT_EQ(program->services.Texts(), std::vector<std::string>{kGoodbyeText});
  EXPECT_EQ(program->end_statuses, std::vector<int>{0});
  EXPECT_TRUE(program->app.flags.ShuttingDown);
  // The data file is closed by the time the program ends, after the settings were written to it.
  EXPECT_FALSE(program->app.data.DataFile);
  // The other screens were unloaded on the way. The menu is left because it is the one running the
  // shut-down.
  ASSERT_EQ(program->screens->Loaded().size(), 1u);
  EXPECT_EQ(program->screens->Loaded()[0]->FormName(), "frmMenu");
  EXPECT_EQ(StoredSetting("最終コントロール"),
            std::optional<store::Text>(std::string("5")));
  EXPECT_EQ(StoredSetting("きみの名前"),
            std::optional<store::Text>(std::string("はなこ")));
}

TEST_F(StartupTest, ClosingTheMenuWindowSavesWithoutAsking) {
  // A text that gives button 0 when it is read. Writing the 0 back would lose the stored text, so
  // the save has to leave this row alone when no button was used.
  Prepare({{"最終コントロール", "abc"}});
  auto program = Run();
  program->Menu()->close();
  EXPECT_TRUE(program->services.messages.empty());
  EXPECT_EQ(program->end_statuses, std::vector<int>{0});
  // No button was used: the stored text stays as it was.
  EXPECT_EQ(StoredSetting("最終コントロール"),
            std::optional<store::Text>(std::string("abc")));
}

TEST_F(StartupTest, ButtonThreeThenShutDownFocusesButtonThreeNextTime) {
  Prepare({{"最終コントロール", "1"}});
  {
    // In a block of its own, so the first program is gone before the next one opens the same file.
    auto program = Run();
    MenuButton(program->Menu(), 3)->click();
    program->screens->Find("frmHaiku")->close();  // back to the menu
    ASSERT_TRUE(program->Visible("frmMenu"));
    program->Menu()->close();
    ASSERT_EQ(program->end_statuses, std::vector<int>{0});
  }
  auto program = Run();
  EXPECT_EQ(program->Menu()->focusWidget(), MenuButton(program->Menu(), 3));
}

TEST_F(StartupTest, NoScreenShowsTheMenuDuringShutDown) {
  Prepare({});
  auto program = Run();
  FrmMenu* menu = program->Menu();
  // Sets up a shut-down with several screens open over a hidden menu. By their own rules these
  // screens can bring the menu back when they close, which must not happen while the program is
  // ending.
  menu->PressButton(5);  // frmToroku, the menu hidden
  program->screens->Show("frmShiri");
  program->screens->Show("frmSameWord");
  program->screens->Show("frmHaikuRule");
  ASSERT_FALSE(menu->isVisible());

  // Counts the show events of the menu. A short flash would not be noticed by asking isVisible()
  // afterwards, since the menu would be hidden again by then.
  struct ShowSpy : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) ++shows;
      return false;
    }
  } spy;
  menu->installEventFilter(&spy);
  menu->ShutDown();
  menu->removeEventFilter(&spy);
  EXPECT_EQ(spy.shows, 0);
  EXPECT_FALSE(menu->isVisible());
  ASSERT_EQ(program->screens->Loaded().size(), 1u);
  EXPECT_EQ(program->end_statuses, std::vector<int>{0});
}

// Goes through the ways in which the data file can be unusable. Each has to give one message with
// the path and the reason, a start that returns non-zero, no visible screen and a file with the
// same bytes as before.
TEST(StartupFailure, ADataFileThatCannotBeOpenedIsReportedAndEnds) {
  struct {
    const char* what;
    // Puts the folder into the state of the case; the first case leaves it empty.
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  } cases[] = {
      {"missing", [](const std::filesystem::path&) {}, "見つかりません"},
      {"not a data file",
       [](const std::filesystem::path& dir) {
         std::ofstream(dir / "PALODT.MDB") << "これはデータファイルではない";
       },
       "データファイルではない"},
      {"damaged in the middle",
       [](const std::filesystem::path& dir) {
         const std::string path = (dir / "PALODT.MDB").string();
         // Creates the file and closes it at once. The words are added next so that there is a
         // page in the middle to overwrite.
         std::get<std::unique_ptr<store::Store>>(store::Store::Create(path))
             .reset();
         testing::AddManyWords(path, 3000);
         testing::OverwriteMiddlePage(path);
       },
       "こわれています"},
      {"a folder",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "PALODT.MDB");
       },
       "フォルダー"},
      {"table missing",
       [](const std::filesystem::path& dir) {
         // A proper data file in all but one table, so the failure is found by looking at the
         // tables, and the message names the one that is gone.
         auto created = store::Store::Create((dir / "PALODT.MDB").string());
         store::StoreTestAccess::Database(
             *std::get<std::unique_ptr<store::Store>>(created))
             .exec("DROP TABLE Ｔ言葉");
       },
       "Ｔ言葉"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    c.make(dir.path());
    // Taken after the case has been set up, so it has the damaged bytes that the start must leave
    // as they are.
    const std::string before =
        testing::FileBytes((dir.path() / "PALODT.MDB").string());
    Program program(dir.path().string());
    EXPECT_NE(program.Start(), 0) << c.what;
    EXPECT_EQ(testing::FileBytes((dir.path() / "PALODT.MDB").string()), before)
        << c.what;
    ASSERT_EQ(program.services.messages.size(), 1u) << c.what;
    const std::string& text = program.services.messages[0].text;
    EXPECT_NE(text.find((dir.path() / "PALODT.MDB").string()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_TRUE(program.VisibleScreens().empty()) << c.what;
    EXPECT_EQ(program.services.busy_depth, 0);
    // The failure is told by what Start returns. The program never ran, so it was not ended
    // either.
    EXPECT_TRUE(program.end_statuses.empty());
  }
  testing::TempDir empty;
  Program program(empty.path().string());
  program.Start();
  // Opening must not create a missing file, or the next start would find an empty one and hide the
  // loss.
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "PALODT.MDB"))
      << "nothing is created";
}

// Closing a rule screen goes back to its game when that is open, and to the menu otherwise.
// Closing frmShiriRuleFix goes back to frmShiriRule. Closing frmShiri or frmToroku also takes
// frmSameWord away.
TEST_F(StartupTest, ClosingAScreenReturnsByItsOwnRule) {
  struct {
    const char* closed;
    std::vector<const char*> also_shown;
    std::vector<std::string> visible_after;
  } cases[] = {
      {"frmShiri", {"frmSameWord"}, {"frmMenu"}},
      {"frmToroku", {"frmSameWord"}, {"frmMenu"}},
      {"frmHaiku", {}, {"frmMenu"}},
      {"frmOption", {}, {"frmMenu"}},
      {"frmShiriRule", {"frmShiriRuleFix"}, {"frmMenu"}},
      {"frmShiriRule", {"frmShiri"}, {"frmShiri"}},
      {"frmHaikuRule", {}, {"frmMenu"}},
      {"frmHaikuRule", {"frmHaiku"}, {"frmHaiku"}},
      {"frmShiriRuleFix", {"frmShiriRule"}, {"frmShiriRule"}},
  };
  Prepare({});
  auto program = Run();
  for (const auto& c : cases) {
    program->screens->Hide("frmMenu");
    for (const char* other : c.also_shown) program->screens->Show(other);
    // Shown last, so the screen to be closed is the active one, with the others below it.
    program->screens->Show(c.closed);
    program->screens->Find(c.closed)->close();
    auto visible = program->VisibleScreens();
    EXPECT_EQ(visible, c.visible_after) << c.closed;
    // One program serves all the cases, so whatever is visible is hidden before the next one. The
    // list is a copy and does not change while the screens go.
    for (const auto& name : visible) program->screens->Hide(name.c_str());
  }
}

// Every setting row there, so that only the marker is left to write.
std::vector<std::pair<std::string, std::string>> AllSettings() {
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::string_view key : store::kSettingKeys) {
    rows.emplace_back(std::string(key), "1");
  }
  // The first key is the computer player's name, which is why the first-run message below speaks
  // of ろぼ.
  rows[0].second = "ろぼ";
  return rows;
}

// The start goes on although its marker cannot be written: it tells so, then asks for the names as
// on any first run and opens the options.
TEST_F(StartupTest, AnotherProgramWritingAtTheFirstStartIsReported) {
  Prepare(AllSettings(), /*started_before=*/false);
  const std::string before = testing::TableDump(file_.path());
  {
    // Stands for the other program. It is taken before the start and is released only after the
    // program inside the block has ended.
    testing::WriteLock lock(file_.path());
    auto program = Run();
    const auto texts = program->services.Texts();
    // The failed marker is told before the question about the names.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(
        texts[0].rfind(
            std::string(kFirstRunNotMarked) + "\r" + file_.path() + "\r", 0),
        0u)
        << texts[0];
    EXPECT_NE(texts[0].find("ほかのプログラムが使っています"),
              std::string::npos);
    EXPECT_EQ(
        texts[1],
        "まず名前を決めてください。\rこのままだと、「ろぼ」になります。(^^;)");
    EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmOption"});

    // 決める cannot save either: it says so and the screen keeps the name.
    Screen* options = program->screens->Find("frmOption");
    options->findChild<QLineEdit*>("txtMyName")->setText("まる");
    options->findChild<QPushButton*>("cmdOK")->click();
    ASSERT_EQ(program->services.Texts().size(), 3u);
    EXPECT_EQ(program->services.Texts()[2].rfind(
                  std::string(kSettingsNotSaved) + "\r" + file_.path(), 0),
              0u);
    EXPECT_EQ(program->VisibleScreens(), std::vector<std::string>{"frmOption"});
    EXPECT_EQ(options->findChild<QLineEdit*>("txtMyName")->text(), "まる");
    // The settings in memory take the new name only when it has been saved. Here the save failed,
    // so they still agree with the file while the screen keeps what was typed.
    EXPECT_EQ(program->app.settings.MyName, "ろぼ");
    EXPECT_TRUE(program->end_statuses.empty());
    program.reset();
  }
  // Neither the start nor 決める left a partial change behind.
  EXPECT_EQ(testing::TableDump(file_.path()), before);
}

TEST_F(StartupTest, AShutDownThatCannotSaveSaysSoAndEnds) {
  Prepare(AllSettings());
  auto program = Run();
  // Taken after the start, so anything the start itself wrote does not count as a change.
  const std::string before = testing::TableDump(file_.path());
  testing::WriteLock lock(file_.path());
  // Uses a button, so the shut-down has a new last button to save.
  MenuButton(program->Menu(), 4)->click();
  program->screens->Find("frmOption")->close();
  program->Menu()->close();
  ASSERT_EQ(program->services.Texts().size(), 1u);
  EXPECT_EQ(program->services.Texts()[0].rfind(
                std::string(kSettingsNotSaved) + "\r" + file_.path(), 0),
            0u);
  // The program ends with status 0 even though the save failed; the message is all that holds it
  // up.
  EXPECT_EQ(program->end_statuses, std::vector<int>{0});
  EXPECT_EQ(testing::TableDump(file_.path()), before);
}

// Takes the three screens whose OK button saves settings, each with a new program and with the
// lock taken after its start.
TEST_F(StartupTest, EveryScreenThatSavesSettingsSaysWhenItCannot) {
  Prepare({{"ぼくの名前", "ろぼ"},
           {"俳句１季語", "(なし)"},
           {"俳句２季語", "(なし)"},
           {"俳句３季語", "(なし)"}});
  const struct {
    int button;
    const char* form;
  } kCases[] = {{0, kShiriRuleForm}, {2, kHaikuRuleForm}, {4, kOptionForm}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.form);
    auto program = Run();
    const std::string before = testing::TableDump(file_.path());
    testing::WriteLock lock(file_.path());
    MenuButton(program->Menu(), c.button)->click();
    Screen* screen = program->screens->Find(c.form);
    testing::Child<QPushButton>(screen, "cmdOK")->click();
    ASSERT_EQ(program->services.Texts().size(), 1u);
    EXPECT_EQ(program->services.Texts()[0].rfind(
                  std::string(kSettingsNotSaved) + "\r" + file_.path(), 0),
              0u);
    EXPECT_TRUE(screen->isVisible()) << "the screen stays for another try";
    EXPECT_FALSE(program->Visible(kMenuForm));
    EXPECT_TRUE(program->end_statuses.empty());
    EXPECT_EQ(testing::TableDump(file_.path()), before);
  }
}

// A large file opens before its damage check ends, and a game's first
// write is held meanwhile. The watch tells damage the check finds once, as
// soon as it ends, without waiting for a write; on a sound file it keeps
// the held write, or tells that the file would not take it.
TEST(DamageWatch, WhatTheCheckFindsIsToldOnceAndHeldWritesKept) {
  // The same held write ends in three ways: written to a sound file, dropped from a damaged one,
  // or lost because another program keeps the file.
  enum class Outcome { kSound, kDamaged, kKeptFromTheFile };
  const struct {
    const char* name;
    Outcome outcome;
    std::string_view what;
    const char* reason;
  } kCases[] = {
      {"sound", Outcome::kSound, "", ""},
      {"damaged", Outcome::kDamaged, kDamageFound, "こわれています"},
      {"another program's reader keeps the file", Outcome::kKeptFromTheFile,
       kHeldWritesLost, "ほかのプログラムが使っています"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDataFile file;
    file.Close();
    testing::AddManyWords(file.path(), 3000);
    std::unique_ptr<SQLite::Database> reader;
    if (c.outcome == Outcome::kKeptFromTheFile) {
      // Without WAL, a reader stops the commit.
      SQLite::Database(file.path(), SQLite::OPEN_READWRITE)
          .exec("PRAGMA journal_mode = DELETE");
      // BEGIN alone takes no lock in SQLite. The read after it does, and the open transaction
      // keeps that lock until the reader is reset.
      reader = std::make_unique<SQLite::Database>(file.path());
      reader->exec("BEGIN");
      reader->execAndGet("SELECT count(*) FROM Ｔ言葉");
    }
    if (c.outcome == Outcome::kDamaged) {
      testing::OverwriteMiddlePage(file.path());
    }
    // Taken after the damage was done, to show later that the held write never reached the damaged
    // file.
    const std::string bytes = testing::FileBytes(file.path());
    ScriptedServices services;
    AppContext app;
    app.services = &services;
    app.data.DataFilePath = file.path();
    {
      // Holds the damage check back until the end of this block. The move is therefore certain to
      // be added while the check is still open, however fast the machine is.
      store::StoreTestAccess::DamageCheckGate gate;
      app.data.DataFile = file.Reopen({.background_check_pages = 0});
      EXPECT_TRUE(app.db().AddHistory("橋", "はし", 1, "ぱむ"));
      EXPECT_TRUE(app.db().HoldsWrites());
    }
    // The watch keeps its timer as a child of this object, so the test can tell from outside
    // whether it is still running.
    QObject owner;
    WatchDamageCheck(app, &owner);
    // Until the check has ended and the watch has looked once more.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (owner.findChild<QTimer*>() &&
           std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      // The timer may go by a deferred delete, which processEvents alone does not deliver outside
      // an event loop.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(owner.findChild<QTimer*>()) << "the watch ends";
    // Nothing is held any more in any of the cases, whether the write was kept or given up.
    EXPECT_FALSE(app.db().HoldsWrites());
    reader.reset();
    ASSERT_EQ(services.messages.size(), c.outcome == Outcome::kSound ? 0u : 1u);
    if (c.outcome != Outcome::kSound) {
      const std::string& text = services.messages[0].text;
      EXPECT_EQ(text.rfind(std::string(c.what) + "\r", 0), 0u) << text;
      EXPECT_NE(text.find(file.path()), std::string::npos) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    if (c.outcome == Outcome::kDamaged) {
      EXPECT_TRUE(app.db().damaged());
      app.data.DataFile.reset();
      // Closing the store must not write the held move after all, so the bytes are compared once
      // it is closed.
      EXPECT_EQ(testing::FileBytes(file.path()), bytes);
      continue;
    }
    // A new connection sees what is really in the file: the one move if it was sound, none if the
    // reader kept the write out.
    SQLite::Database other(file.path());
    EXPECT_EQ(other.execAndGet("SELECT count(*) FROM Ｔしりとり今回").getInt(),
              c.outcome == Outcome::kSound ? 1 : 0);
  }
}

}  // namespace
}  // namespace wadorimina::shell
