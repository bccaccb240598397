#include "shell/startup.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <iterator>
#include <stdexcept>

#include "shell/frm_menu.h"
#include "shell/frm_start.h"
#include "shell/grownup_lock.h"
#include "shell/kana_display.h"
#include "shell/screen.h"
#include "shell/screen_scale.h"
#include "shell/store_failures.h"
#include "shell/text_scale.h"
#include "store/settings.h"

namespace wadorimina::shell {

namespace {

constexpr const char* kFirstRunKey = "起動済";

FrmStart* Splash(AppContext& app) {
  return qobject_cast<FrmStart*>(app.screens->Find(kStartForm));
}

void Progress(AppContext& app, int value) {
  if (FrmStart* splash = Splash(app)) splash->SetProgress(value);
}

// Runs work on the screen with this caption; when it throws, the user is
// told which screen could not be opened and why, and the result is false.
bool ScreenWorkOrTell(AppContext& app, const QString& caption,
                      const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    app.services->MsgBox(ScreenFailedMessage(caption, e), kMbOk);
  } catch (...) {
    app.services->MsgBox(
        ScreenFailedMessage(caption, std::runtime_error("unknown")), kMbOk);
  }
  return false;
}

QString CaptionOf(std::string_view form_name) {
  for (const LoadStep& step : kLoadSteps) {
    if (step.form_name == form_name) return QString::fromUtf8(step.caption);
  }
  return QString::fromUtf8(form_name.data(), form_name.size());
}

bool LoadOrTell(AppContext& app, const LoadStep& step) {
  return ScreenWorkOrTell(app, QString::fromUtf8(step.caption), [&] {
    app.screens->Load(QString::fromUtf8(step.form_name));
  });
}

// A screen behind the grown-ups' lock is never the start screen while the
// lock is on: the child would be in without the question. The menu comes.
bool MayStartTheRun(std::string_view form, const store::Settings& settings) {
  return !(settings.GrownupsOnly && GuardedByLock(form));
}

// The menu, the hub that every screen returns to, and the screens the
// settings name as the start screen: built before the first paint.
bool BuiltBeforeShowing(const LoadStep& step, const store::Settings& settings) {
  if (step.form_name == std::string_view(kMenuForm)) return true;
  return MayStartTheRun(step.form_name, settings) &&
         ScreenNameOfCaption(QString::fromUtf8(step.caption)) ==
             QString::fromStdString(settings.StartForm);
}

// Waits for the first paint of the start screen, then loads one screen of
// kLoadSteps each pass of the event loop.
class LaterLoads : public QObject {
 public:
  LaterLoads(AppContext& app, Screen* first)
      : app_(app), first_(first), settings_(app.settings) {
    if (first) {
      first->installEventFilter(this);
    } else {
      Begin();
    }
    // A window that is never drawn (the desktop hides it) must not leave
    // the other screens unbuilt.
    QTimer::singleShot(kLongestWaitMs, this, &LaterLoads::Begin);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Posted, so that the loads come after this paint has reached the
    // screen.
    if (watched == first_ && event->type() == QEvent::Paint) Begin();
    return false;
  }

 private:
  static constexpr int kLongestWaitMs = 1000;

  void Begin() {
    if (begun_) return;
    begun_ = true;
    if (first_) first_->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      // Not while the screen is being painted: its controls come after it.
      if (app_.data.DataFile) app_.data.DataFile->StartBackground();
      LoadNext();
    });
  }

  void LoadNext() {
    while (next_ < std::size(kLoadSteps) && !app_.flags.ShuttingDown &&
           app_.screens) {
      const LoadStep& step = kLoadSteps[next_++];
      // One that failed before showing has been told of; the menu tries
      // it again when asked.
      if (BuiltBeforeShowing(step, settings_) ||
          app_.screens->IsLoaded(QString::fromUtf8(step.form_name))) {
        continue;
      }
      LoadOrTell(app_, step);
      QTimer::singleShot(0, this, &LaterLoads::LoadNext);
      return;
    }
    deleteLater();
  }

  AppContext& app_;
  QPointer<Screen> first_;
  const store::Settings settings_;  // as start-up chose by them
  bool begun_ = false;
  std::size_t next_ = 0;
};

}  // namespace

void RegisterScreens(ScreenRuntime& screens) {
  screens.Register(kStartForm,
                   [](AppContext& app) { return new FrmStart(app); });
  screens.Register(kMenuForm, [](AppContext& app) { return new FrmMenu(app); });
}

std::optional<store::OpenError> InitProgram(AppContext& app,
                                            const std::string& folder) {
  app.flags = AppFlags{};
  Progress(app, 2);
  // The background work waits until the first screen is drawn.
  store::OpenOptions later;
  later.start_background = false;
  if (auto error =
          store::OpenDataFile(app.data, folder + "/" + kDataFileName, later)) {
    return error;
  }
  Progress(app, 3);
  if (auto failure = store::LoadSettings(*app.data.DataFile, app.settings)) {
    ReportStoreFailure(app, kSettingsNotRead, *failure);
  }
  const std::vector<Screen*> loaded = app.screens->Loaded();
  SetScreenScale(TextScale(app.settings.LargeText),
                 {loaded.begin(), loaded.end()});
  SetKanaDisplay(app.settings.KanaText);
  Progress(app, 4);
  // Only what the start shows is built before it is shown.
  for (const LoadStep& step : kLoadSteps) {
    if (!BuiltBeforeShowing(step, app.settings)) continue;
    LoadOrTell(app, step);
    Progress(app, step.progress);
  }
  Progress(app, 13);
  return std::nullopt;
}

std::string ScreenFailedMessage(const QString& caption,
                                const std::exception& error) {
  return "「" + ScreenNameOfCaption(caption).toStdString() +
         "」の画面を開けませんでした。\r" +
         store::FailureReason(store::FailureOf(error));
}

bool ShowOrTell(AppContext& app, const char* form_name) {
  return ScreenWorkOrTell(app, CaptionOf(form_name),
                          [&] { app.screens->Show(form_name); }) &&
         app.screens->IsVisible(form_name);
}

void LoadTheRest(AppContext& app, Screen* first) {
  QObject* owner = app.screens ? app.screens->Find(kMenuForm) : nullptr;
  auto* loads = new LaterLoads(app, first);
  if (owner) loads->setParent(owner);
}

bool FirstRunCheck(AppContext& app) {
  store::Store& db = *app.data.DataFile;
  bool first = false;
  std::string name(store::kDefaultMyName);
  // A file whose marker cannot be read is taken as started before: nothing
  // is written into it.
  if (!GuardStore(app, kDataFileFailed, [&] {
        first = !db.FindSetting(kFirstRunKey);
        if (!first) return;
        if (auto row = db.FindSetting("ぼくの名前")) name = row->value_or("");
      })) {
    return false;
  }
  if (!first) return false;
  // Without the marker the next start greets again; this one goes on.
  GuardStore(app, kFirstRunNotMarked, [&] {
    db.AddSetting(kFirstRunKey, std::string("一度起動されました"));
  });
  app.services->MsgBox("まず名前を決めてください。\rこのままだと、「" + name +
                           "」になります。(^^;)",
                       kMbOk);
  return true;
}

void WatchDamageCheck(AppContext& app, QObject* owner) {
  auto* timer = new QTimer(owner);
  store::Store* watched = app.data.DataFile.get();
  QObject::connect(timer, &QTimer::timeout, timer, [&app, timer, watched] {
    // Another data file opened meanwhile has checks of its own.
    store::Store* db = app.data.DataFile.get();
    if (db != watched || !db) {
      timer->deleteLater();
      return;
    }
    if (db->DamageCheckUnderWay()) return;
    timer->deleteLater();
    if (db->TakeDamageFound()) {
      ReportStoreFailure(app, kDamageFound,
                         store::Failure{store::FailureKind::kDamaged, 0});
    } else if (auto lost = db->TakeHeldWritesLost()) {
      ReportStoreFailure(app, kHeldWritesLost, *lost);
    }
  });
  timer->start(200);
}

int Main(AppContext& app, const std::string& folder,
         const FirstRunStep& first_run) {
  ScreenRuntime& screens = *app.screens;
  screens.Show(kStartForm);
  FrmStart* splash = Splash(app);
  if (splash) {
    splash->ShowWork(QStringLiteral("「しりとり」や「はいく」をして遊ぼうね"),
                     QStringLiteral("ただいま準備ちゅう"), 14);
  }
  app.services->SetBusy(true);
  app.services->DoEvents();

  if (auto error = InitProgram(app, folder)) {
    app.services->SetBusy(false);
    screens.Unload(kStartForm);
    app.services->MsgBox(store::OpenErrorMessage(*error), kMbOk);
    return 1;
  }
  // Without the menu nothing could lead anywhere; the user has been told.
  if (!screens.IsLoaded(kMenuForm)) {
    app.services->SetBusy(false);
    screens.Unload(kStartForm);
    return 1;
  }

  if (FirstRunCheck(app)) {
    if (first_run) first_run(app);
  } else {
    const QString wanted = QString::fromStdString(app.settings.StartForm);
    QStringList names;
    for (Screen* screen : screens.Loaded()) {
      if (ScreenNameOfCaption(screen->Caption()) == wanted &&
          MayStartTheRun(screen->FormName().toStdString(), app.settings)) {
        names << screen->FormName();
      }
    }
    for (const QString& name : names) {
      // One screen that fails to show must not stop the others.
      Screen* screen = screens.Find(name);
      ScreenWorkOrTell(app, screen ? screen->Caption() : name,
                       [&] { screens.Show(name); });
    }
    // A start screen that names no screen would leave nothing to use.
    bool any_shown = false;
    for (Screen* screen : screens.Loaded()) {
      if (screen->FormName() != QLatin1String(kStartForm) &&
          screen->isVisible()) {
        any_shown = true;
      }
    }
    if (!any_shown) {
      ScreenWorkOrTell(app, CaptionOf(kMenuForm),
                       [&] { screens.Show(kMenuForm); });
    }
    Progress(app, 14);
    auto* menu = qobject_cast<FrmMenu*>(screens.Find(kMenuForm));
    if (menu && menu->isVisible()) menu->FocusLastButton();
  }

  app.services->SetBusy(false);
  screens.Unload(kStartForm);
  if (Screen* menu = screens.Find(kMenuForm)) WatchDamageCheck(app, menu);
  LoadTheRest(app, screens.Active());
  return 0;
}

}  // namespace wadorimina::shell
