#include "shell/startup.h"

#include <QTimer>

#include "shell/frm_menu.h"
#include "shell/frm_start.h"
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
  if (auto error =
          store::OpenDataFile(app.data, folder + "/" + kDataFileName)) {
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
  for (const LoadStep& step : kLoadSteps) {
    app.screens->Load(QString::fromUtf8(step.form_name));
    Progress(app, step.progress);
  }
  return std::nullopt;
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

  if (FirstRunCheck(app)) {
    if (first_run) first_run(app);
  } else {
    const QString wanted = QString::fromStdString(app.settings.StartForm);
    QStringList names;
    for (Screen* screen : screens.Loaded()) {
      if (ScreenNameOfCaption(screen->Caption()) == wanted) {
        names << screen->FormName();
      }
    }
    for (const QString& name : names) {
      try {
        screens.Show(name);
      } catch (...) {
        // One screen that fails to show must not stop the others.
      }
    }
    // A start screen that names no screen would leave nothing to use.
    bool any_shown = false;
    for (Screen* screen : screens.Loaded()) {
      if (screen->FormName() != QLatin1String(kStartForm) &&
          screen->isVisible()) {
        any_shown = true;
      }
    }
    if (!any_shown) screens.Show(kMenuForm);
    Progress(app, 14);
    auto* menu = qobject_cast<FrmMenu*>(screens.Find(kMenuForm));
    if (menu && menu->isVisible()) menu->FocusLastButton();
  }

  app.services->SetBusy(false);
  screens.Unload(kStartForm);
  if (Screen* menu = screens.Find(kMenuForm)) WatchDamageCheck(app, menu);
  return 0;
}

}  // namespace wadorimina::shell
