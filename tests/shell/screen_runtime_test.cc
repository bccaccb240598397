// The screen runtime: loading, showing, hiding and unloading by name, and
// when a screen's activate step runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/app_context.h"
#include "shell/qt_services.h"
#include "shell/screen.h"
#include "shell/scripted_services.h"

namespace wadorimina::shell {
namespace {

using Log = std::vector<std::string>;

// A screen that writes each step it goes through to a log shared by all the screens of a test, as
// "frmA load" or "frmB activate". Comparing the whole log checks the order of steps across screens
// as well as their number.
class LoggingScreen : public Screen {
 public:
  LoggingScreen(AppContext& app, const QString& name, Log& log)
      : Screen(app, name, "ワドリミナ　（" + name + "）"), log_(log) {
    resize(200, 100);
  }
  // Counts for this one object and survives log_.clear(). A screen that was unloaded and loaded
  // again is a new object and starts from zero.
  int activations = 0;

 protected:
  void OnLoad() override { Record("load"); }
  void OnActivate() override {
    ++activations;
    Record("activate");
  }
  void OnUnload() override { Record("unload"); }

 private:
  void Record(const char* what) {
    log_.push_back(FormName().toStdString() + " " + what);
  }
  // Owned by the fixture, so it has to outlive the screens, which still write to it when they
  // unload.
  Log& log_;
};

// Lets the window system deliver what it has queued.
void Settle() {
  // Runs the full 100 ms even when the queue is empty. Activations from the window system can
  // arrive late, and the tests that call this want to show that none of them has an effect.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 100) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// Runs events until done() holds or five seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Asked once more after the loop, so a condition that comes true in the last round still counts
  // as met.
  return done();
}

class ScreenRuntimeTest : public ::testing::Test {
 protected:
  ScreenRuntimeTest() {
    app_.services = &services_;
    runtime_ = std::make_unique<ScreenRuntime>(app_);
    for (const char* name : {"frmA", "frmB", "frmC"}) {
      // Nothing is built here; the factory runs when the screen is first loaded. It keeps the name
      // as a pointer, which stays valid because the names are string literals.
      runtime_->Register(name, [this, name](AppContext& app) {
        return new LoggingScreen(app, name, log_);
      });
    }
  }
  // The runtime works on app_ and its screens write to log_, so it ends while both still exist.
  ~ScreenRuntimeTest() override { runtime_.reset(); }

  // Loads the screen if it is not loaded yet, which adds a load line to the log. Tests that
  // compare the log therefore use it on screens that are loaded already, or expect that line.
  LoggingScreen* Get(const char* name) {
    return runtime_->Get<LoggingScreen>(name);
  }

  ScriptedServices services_;
  AppContext app_;
  Log log_;
  std::unique_ptr<ScreenRuntime> runtime_;
};

TEST_F(ScreenRuntimeTest, LoadRunsTheLoadStepOnceWithoutShowing) {
  // B is loaded before A so that Loaded() can be seen to follow the order of loading, not of names
  // or registration. The second Get gives the same object and adds no line to the log.
  LoggingScreen* b = Get("frmB");
  LoggingScreen* a = Get("frmA");
  EXPECT_EQ(Get("frmB"), b);
  EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(log_, (Log{"frmB load", "frmA load"}));
  EXPECT_EQ(runtime_->Loaded(), (std::vector<Screen*>{b, a}));
  EXPECT_EQ(runtime_->Find("frmC"), nullptr);
  // A name that was never registered gives null; frmC above is registered but not loaded, and Find
  // does not load it.
  EXPECT_EQ(runtime_->Load("frmNone"), nullptr);
  EXPECT_EQ(b->objectName(), "frmB");
  EXPECT_EQ(b->minimumSize(), b->maximumSize()) << "screens are fixed-size";
  EXPECT_FALSE(b->windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST_F(ScreenRuntimeTest, ShowActivatesAtOnceAndOnlyOnce) {
  runtime_->Show("frmA");
  // Compared before any event is processed, so the activate step has to run inside Show itself.
  // The second Show finds the screen active already and adds nothing.
  EXPECT_EQ(log_, (Log{"frmA load", "frmA activate"}));
  runtime_->Show("frmA");
  Settle();
  EXPECT_EQ(Get("frmA")->activations, 1);
  EXPECT_EQ(runtime_->Active(), Get("frmA"));
}

TEST_F(ScreenRuntimeTest, LateWindowSystemActivationsDoNotActivateAgain) {
  // The three are shown without processing events in between. What the window system reports about
  // A and B therefore arrives when C is already the active screen, and must neither count again
  // nor take the place of C.
  runtime_->Show("frmA");
  runtime_->Show("frmB");
  runtime_->Show("frmC");
  Settle();
  EXPECT_EQ(Get("frmA")->activations, 1);
  EXPECT_EQ(Get("frmB")->activations, 1);
  EXPECT_EQ(Get("frmC")->activations, 1);
  EXPECT_EQ(runtime_->Active(), Get("frmC"));
}

TEST_F(ScreenRuntimeTest, HidingTheCoverActivatesTheScreenBelow) {
  runtime_->Show("frmA");
  runtime_->Show("frmB");
  runtime_->Show("frmC");
  log_.clear();
  runtime_->Hide("frmC");
  EXPECT_EQ(log_, (Log{"frmB activate"}));
  EXPECT_EQ(runtime_->Active(), Get("frmB"));
  // Hiding a screen that is not the active one activates nothing.
  log_.clear();
  runtime_->Hide("frmA");
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(runtime_->Active(), Get("frmB"));
  // A was hidden above, so no visible screen is left below B and Active() becomes null.
  runtime_->Hide("frmB");
  EXPECT_EQ(runtime_->Active(), nullptr);
}

TEST_F(ScreenRuntimeTest, TheMostRecentlyActivatedVisibleScreenComesBack) {
  // Activated in the order A, B, A, C. Going by the latest activation A lies below C; going by the
  // first showing it would be B, so the log tells the two rules apart.
  runtime_->Show("frmA");
  runtime_->Show("frmB");
  runtime_->Show("frmA");  // A is visible and comes to the front again
  runtime_->Show("frmC");
  log_.clear();
  Get("frmC")->hide();  // a plain hide() counts like Hide
  EXPECT_EQ(log_, (Log{"frmA activate"}));
}

TEST_F(ScreenRuntimeTest, ClosingTheWindowUnloadsAndTheNextShowLoadsAgain) {
  runtime_->Show("frmA");
  runtime_->Show("frmB");
  // A QPointer turns null when its object is destroyed, so it can be asked about the screen after
  // the unload.
  QPointer<LoggingScreen> b = Get("frmB");
  log_.clear();
  b->close();
  EXPECT_EQ(log_, (Log{"frmB unload", "frmA activate"}));
  EXPECT_FALSE(runtime_->IsLoaded("frmB"));
  EXPECT_EQ(runtime_->Loaded(), (std::vector<Screen*>{Get("frmA")}));
  // The closed screen is destroyed by a deferred delete. The test never returns to an event loop,
  // so it delivers that event by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(b.isNull()) << "an unloaded screen is destroyed";

  log_.clear();
  runtime_->Show("frmB");
  EXPECT_EQ(log_, (Log{"frmB load", "frmB activate"}));
}

TEST_F(ScreenRuntimeTest, UnloadByNameRunsTheUnloadStepOnce) {
  runtime_->Show("frmA");
  runtime_->Unload("frmA");
  runtime_->Unload("frmA");
  EXPECT_EQ(log_, (Log{"frmA load", "frmA activate", "frmA unload"}));
  EXPECT_FALSE(runtime_->IsVisible("frmA"));
  EXPECT_EQ(runtime_->Active(), nullptr);
}

TEST_F(ScreenRuntimeTest, UnloadStepMayShowAnotherScreen) {
  runtime_->Register("frmReturn", [this](AppContext& app) {
    // Its unload step opens another screen while this one is still on its way out. The log shows
    // that the new screen loads and activates within that step, and that it is the active one
    // afterwards.
    class Returning : public LoggingScreen {
     public:
      using LoggingScreen::LoggingScreen;
      void OnUnload() override {
        LoggingScreen::OnUnload();
        app_.screens->Show("frmA");
      }
    };
    return new Returning(app, "frmReturn", log_);
  });
  runtime_->Show("frmReturn");
  log_.clear();
  runtime_->Find("frmReturn")->close();
  EXPECT_EQ(log_, (Log{"frmReturn unload", "frmA load", "frmA activate"}));
  EXPECT_EQ(runtime_->Active(), Get("frmA"));
}

TEST_F(ScreenRuntimeTest, SwitchingWindowsActivatesTheChosenScreen) {
  runtime_->Show("frmA");
  runtime_->Show("frmB");
  // B has to be the window system's active window first. Otherwise its late activation could
  // arrive after the switch to A and blur the counts.
  ASSERT_TRUE(
      WaitFor([&] { return QApplication::activeWindow() == Get("frmB"); }));
  Settle();
  Get("frmA")->activateWindow();  // as the user clicking it
  EXPECT_TRUE(WaitFor([&] { return Get("frmA")->activations == 2; }));
  EXPECT_EQ(runtime_->Active(), Get("frmA"));
  // The count reached 2 above; waiting on shows that it also stays there.
  Settle();
  EXPECT_EQ(Get("frmA")->activations, 2);
  EXPECT_EQ(Get("frmB")->activations, 1);
}

TEST_F(ScreenRuntimeTest, AClosedMessageBoxDoesNotActivateAgain) {
  QtServices qt;
  runtime_->Show("frmA");
  Settle();
  // MsgBox does not return until the box is answered, so the answer has to come from a timer that
  // runs in the box's own event loop. Ticks before the box is up find no modal message box and do
  // nothing.
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [] {
    if (auto* box =
            qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->buttons().front()->click();
    }
  });
  clicker.start(20);
  EXPECT_EQ(qt.MsgBox("いいよ", kMbOk), kIdOk);
  clicker.stop();
  Settle();
  EXPECT_EQ(Get("frmA")->activations, 1);
}

TEST_F(ScreenRuntimeTest, NothingActivatesOnceTheProgramIsEnding) {
  runtime_->Show("frmA");
  runtime_->Show("frmB");
  app_.flags.ShuttingDown = true;
  // With the flag unset this would activate A a second time, as hiding the cover does elsewhere.
  runtime_->Hide("frmB");
  EXPECT_EQ(Get("frmA")->activations, 1);
}

// The first seven characters and the last one are cut, whatever they are: "ABCDEFGhij" loses
// "ABCDEFG" and "j" and leaves "hi". A caption of seven characters, such as 同じ読みの言葉, comes back
// whole. The count is in characters, not in UTF-8 bytes.
TEST(ScreenNameOfCaptionTest, CutsByPosition) {
  struct {
    const char* caption;
    const char* name;
  } cases[] = {
      {"ワドリミナ　（メニュー）", "メニュー"},
      {"ワドリミナ　（しりとり固定ルール）", "しりとり固定ルール"},
      {"ワドリミナ　（）", ""},
      {"同じ読みの言葉", "同じ読みの言葉"},
      {"", ""},
      {"ABCDEFGhij", "hi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenNameOfCaption(QString::fromUtf8(c.caption)),
              QString::fromUtf8(c.name))
        << c.caption;
  }
}

}  // namespace
}  // namespace wadorimina::shell
