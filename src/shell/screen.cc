/*
 * Builds screens by name from registered factories, shows and hides them, and decides which one is
 * active. Screen hands its show, hide, window-activation and close events to ScreenRuntime::Impl,
 * which keeps the load order and the activation order and runs the activate and unload steps from
 * there. Hiding the active screen passes activity to the visible one used most recently before it.
 * A closed screen runs its unload step, is hidden and forgotten, and is deleted later from the
 * event loop. Full screen is one state for the whole run: visible screens follow it at once,
 * hidden ones when they are next shown.
 */
#include "shell/screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <map>
#include <set>

#include "shell/form_names.h"
#include "shell/screen_scale.h"
#include "shell/store_failures.h"

namespace wadorimina::shell {

namespace {

// A platform activation of another screen that arrives this soon after the
// runtime chose its own active screen is taken for the window system
// catching up, not for the user switching windows.
constexpr qint64 kStaleActivationMs = 1000;

bool IsOffscreen() {
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace

// The raw pointers in loaded, order, unloading and active are valid because Forget takes a screen
// out of all of them, both on unloading and from the destructor of Screen. Only dying may outlive
// its screens, so it holds QPointers.
struct ScreenRuntime::Impl {
  explicit Impl(AppContext& a) : app(a) {}

  AppContext& app;
  std::map<QString, Factory> factories;
  std::vector<Screen*> loaded;  // load order
  std::vector<Screen*> order;   // activation order, most recent last
  std::set<Screen*> unloading;
  std::vector<QPointer<Screen>> dying;  // unloaded, awaiting deleteLater
  Screen* active = nullptr;
  // False while the runtime has chosen a screen and the window system has not yet confirmed it;
  // PlatformActivated reads it to tell a late report from a real switch.
  bool settled = true;
  QElapsedTimer since_activation;
  bool destroying = false;
  std::optional<bool> full_screen;  // F11's choice for the run

  bool IsLoaded(const Screen* s) const {
    return std::find(loaded.begin(), loaded.end(), s) != loaded.end();
  }
  bool Usable(const Screen* s) const {
    return IsLoaded(s) && !unloading.count(const_cast<Screen*>(s));
  }

  // Chooses no successor for the active screen; Unload calls Hidden first for that.
  void Forget(Screen* s) {
    std::erase(loaded, s);
    std::erase(order, s);
    unloading.erase(s);
    if (active == s) active = nullptr;
  }

  void RequestPlatformActivation(Screen* s) {
    QPointer<Screen> guard(s);
    // Queued: the native window is mapped only after the show event. A
    // request overtaken by another activation is dropped.
    QMetaObject::invokeMethod(
        s,
        [this, guard] {
          // When A and then B are activated before the event loop runs, both requests are queued,
          // but A's finds B active and does nothing.
          if (!guard || guard != active || !guard->isVisible()) return;
          guard->activateWindow();
          if (!IsOffscreen()) guard->raise();
        },
        Qt::QueuedConnection);
  }

  // from_platform: the window system reported the user's switch.
  void Activate(Screen* s, bool from_platform) {
    // Erased before it is appended, so a screen stands in the order once: with A, B, C, activating
    // A gives B, C, A. All state is set before OnActivate runs, since that step may itself show or
    // hide screens and come back here.
    std::erase(order, s);
    order.push_back(s);
    active = s;
    if (from_platform) {
      settled = true;
    } else {
      // If the window is in front already, no report from the platform needs waiting for.
      settled = QApplication::activeWindow() == s;
      since_activation.restart();
      RequestPlatformActivation(s);
    }
    // Nothing is activated any more once the program is ending.
    if (app.flags.ShuttingDown) return;
    // A screen that could not read its data file still opens, and says so.
    GuardStore(app, kDataFileFailed, [s] { s->OnActivate(); });
  }

  void Shown(Screen* s) {
    if (destroying || !Usable(s)) return;
    if (active == s) return;
    Activate(s, false);
  }

  void Hidden(Screen* s) {
    // IsLoaded and not Usable: Unload calls this for a screen already marked as unloading, and its
    // successor must still be found.
    if (destroying || !IsLoaded(s)) return;
    std::erase(order, s);
    if (active != s) return;
    active = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Screen* below = *it;
      if (below->isVisible() && Usable(below)) {
        // Activate changes the order being walked, so the loop must not go on after it.
        Activate(below, false);
        return;
      }
    }
  }

  void PlatformActivated(Screen* s) {
    if (destroying || !Usable(s) || !s->isVisible()) return;
    if (s == active) {
      settled = true;
      return;
    }
    // Say the runtime chose A 300 ms ago and the platform now reports B: A is asked for again and
    // B's step does not run. From 1000 ms on, or once A was confirmed, the same report makes B
    // active.
    if (active && !settled && since_activation.elapsed() < kStaleActivationMs) {
      RequestPlatformActivation(active);
      return;
    }
    Activate(s, true);
  }

  void Unload(Screen* s) {
    if (!Usable(s)) return;
    // Marked before OnUnload runs, so that a second Unload from inside that step returns at once,
    // and a Load of the same name builds a new screen instead of finding this one.
    unloading.insert(s);
    s->unloaded_ = true;
    s->OnUnload();
    // The hide event reaches Hidden, which activates the next screen while this one is still in
    // the lists.
    s->hide();
    Hidden(s);  // in case it was hidden already and still counted active
    Forget(s);
    dying.emplace_back(s);
    // Not deleted directly, because this may be running inside the screen's own closeEvent.
    s->deleteLater();
  }
};

// --- Screen ---

Screen::Screen(AppContext& app, const QString& form_name,
               const QString& caption)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      app_(app),
      form_name_(form_name),
      caption_(caption) {
  setObjectName(form_name);
  setWindowTitle(caption);
  AddShortcuts();
}

// The runtime is looked up when a key is pressed, not here, because a screen can exist without
// one. F1 does nothing on the help screen itself or where no help screen is registered.
void Screen::AddShortcuts() {
  auto* full = new QShortcut(QKeySequence(Qt::Key_F11), this);
  connect(full, &QShortcut::activated, this, [this] {
    if (app_.screens) app_.screens->SetFullScreen(!app_.screens->FullScreen());
  });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] {
    ScreenRuntime* screens = app_.screens;
    if (!screens || app_.flags.ShuttingDown || form_name_ == kHelpForm ||
        !screens->IsRegistered(kHelpForm)) {
      return;
    }
    screens->Show(kHelpForm);
  });
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  connect(quit, &QShortcut::activated, this, &Screen::QuitAsTheMenuDoes);
}

// Loads the menu without showing it if need be, then clicks its button, found by the object name
// cmdEnd. If that name changes, Ctrl+Q silently does nothing.
void Screen::QuitAsTheMenuDoes() {
  ScreenRuntime* screens = app_.screens;
  if (!screens || app_.flags.ShuttingDown) return;
  // The menu's おわり, with its question, wherever the child is.
  Screen* menu = screens->Load(kMenuForm);
  if (!menu) return;
  if (auto* end = menu->findChild<QAbstractButton*>(QStringLiteral("cmdEnd"))) {
    end->click();
  }
}

void Screen::FitFullScreen(bool full) {
  QLayout* l = layout();
  const bool is_full = windowState() & Qt::WindowFullScreen;
  if (full) {
    // Kept only on the way in; when full already, size() would be that of the display.
    if (!l && !is_full) own_size_ = size();
    // The fixed size set by Load has to be lifted first, or the layout would hold the window at
    // its own size.
    if (l) l->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The controls keep their own size in the middle: the window's margins
    // take up the rest of the display.
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where && l) {
      // Controls shown or hidden since are counted afresh.
      l->invalidate();
      const QSize own = l->sizeHint();
      const QRect display = where->geometry();
      // Controls of 800 by 600 on a display of 1920 by 1080 get margins of 560 and 240. Controls
      // larger than the display get 0, not a negative margin.
      const int dx = std::max(0, (display.width() - own.width()) / 2);
      const int dy = std::max(0, (display.height() - own.height()) / 2);
      setContentsMargins(dx, dy, dx, dy);
    }
    if (!is_full) {
      setWindowState(windowState() | Qt::WindowFullScreen);
    } else if (where) {
      // Drawn again at another text size, it shrank to its own size.
      setGeometry(where->geometry());
    }
    return;
  }
  // setVisible comes here at every showing; a window that is not full screen keeps its place.
  if (!is_full) return;
  setWindowState(windowState() & ~Qt::WindowFullScreen);
  // The margins go before the layout is activated, so that the size fixed now is that of the
  // controls alone. CentreOnScreen below reads that size.
  setContentsMargins(0, 0, 0, 0);
  if (l) {
    l->setSizeConstraint(QLayout::SetFixedSize);
    l->activate();
  } else if (own_size_.isValid()) {
    setFixedSize(own_size_);
  }
  CentreOnScreen();
}

void Screen::FitAgain() {
  if (windowState() & Qt::WindowFullScreen) {
    FitFullScreen(true);
    return;
  }
  adjustSize();
  CentreOnScreen();
}

// show() and hide() both pass through here, so a screen that was hidden when full screen changed
// catches up before it appears.
void Screen::setVisible(bool visible) {
  if (visible && app_.screens) FitFullScreen(app_.screens->FullScreen());
  QWidget::setVisible(visible);
}

// Also covers a screen deleted without Unload; forgetting one twice does no harm.
Screen::~Screen() {
  if (app_.screens && app_.screens->impl_) app_.screens->impl_->Forget(this);
}

std::optional<QRect> Screen::ScreenArea() {
  ensurePolished();
  if (layout()) layout()->activate();
  QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!where) return std::nullopt;
  return where->geometry();
}

void Screen::CentreOnScreen() {
  // Comes before width() and height() are read, because ScreenArea also brings the layout up to
  // date. On a display starting at 1920 and 1280 wide, a window 800 wide goes to 1920 + 240 =
  // 2160.
  const std::optional<QRect> area = ScreenArea();
  if (!area) return;
  move(area->left() + (area->width() - width()) / 2,
       area->top() + (area->height() - height()) / 2);
}

void Screen::ShowMenuAgain(std::initializer_list<const char*> hide_first,
                           const char* unless_showing) {
  ScreenRuntime* screens = app_.screens;
  if (app_.flags.ShuttingDown || !screens) return;
  for (const char* name : hide_first) {
    // A name that is not loaded counts as not visible, so nothing is loaded just to be hidden.
    // Hiding the active screen may already activate the menu if it is showing beneath.
    if (screens->IsVisible(name)) screens->Hide(name);
  }
  if (screens->IsVisible(kMenuForm)) return;
  if (unless_showing && screens->IsVisible(unless_showing)) return;
  screens->Show(kMenuForm);
}

void Screen::SetLeaveButton(QAbstractButton* button) { leave_button_ = button; }

void Screen::keyPressEvent(QKeyEvent* event) {
  // Controls pass on the keys they do not use, so Escape reaches the screen
  // from wherever the focus is.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
      leave_button_ && leave_button_->isEnabled() &&
      leave_button_->isVisible()) {
    event->accept();
    leave_button_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Screen::closeEvent(QCloseEvent* event) {
  event->accept();
  ScreenRuntime* runtime = app_.screens;
  // A close from inside OnUnload still finds the screen loaded, but Unload then returns at once.
  // After unloading, unloaded_ keeps the step from running a second time.
  if (runtime && runtime->impl_->IsLoaded(this)) {
    runtime->impl_->Unload(this);
  } else if (!unloaded_) {
    unloaded_ = true;
    // A screen built outside the runtime (a test) still runs its step.
    OnUnload();
  }
}

bool Screen::event(QEvent* event) {
  ScreenRuntime* runtime = app_.screens;
  if (runtime) {
    switch (event->type()) {
      case QEvent::Show:
        // Spontaneous events come from the window system, as when a window is minimised or
        // restored, and leave the active screen as it is. For the others QWidget goes first, so
        // OnActivate runs after Qt has handled the showing.
        if (!event->spontaneous()) {
          const bool handled = QWidget::event(event);
          runtime->impl_->Shown(this);
          return handled;
        }
        break;
      case QEvent::Hide:
        if (!event->spontaneous()) {
          const bool handled = QWidget::event(event);
          runtime->impl_->Hidden(this);
          return handled;
        }
        break;
      case QEvent::WindowActivate: {
        const bool handled = QWidget::event(event);
        runtime->impl_->PlatformActivated(this);
        return handled;
      }
      default:
        break;
    }
  }
  return QWidget::event(event);
}

// --- ScreenRuntime ---

ScreenRuntime::ScreenRuntime(AppContext& app) : impl_(new Impl(app)) {
  if (!app.screens) app.screens = this;
}

ScreenRuntime::~ScreenRuntime() {
  // Makes Shown, Hidden and PlatformActivated return at once, so deleting the screens activates
  // none of the others.
  impl_->destroying = true;
  // No unload steps here: this is the end of the run (or of a test).
  std::vector<Screen*> screens = impl_->loaded;
  // Unloaded screens the event loop has not deleted yet; the QPointer is null for those it has.
  for (auto& dying : impl_->dying) {
    if (dying) screens.push_back(dying.data());
  }
  // Runs over a copy, since each destructor erases its screen from loaded. It needs app.screens
  // for that, so the pointer is cleared only afterwards.
  for (Screen* s : screens) delete s;
  if (impl_->app.screens == this) impl_->app.screens = nullptr;
  delete impl_;
}

void ScreenRuntime::Register(const QString& form_name, Factory factory) {
  impl_->factories[form_name] = std::move(factory);
}

bool ScreenRuntime::IsRegistered(const QString& form_name) const {
  return impl_->factories.count(form_name) > 0;
}

Screen* ScreenRuntime::Load(const QString& form_name) {
  if (Screen* s = Find(form_name)) return s;
  auto it = impl_->factories.find(form_name);
  if (it == impl_->factories.end() || !it->second) return nullptr;
  Screen* s = it->second(impl_->app);
  if (!s) return nullptr;
  // Equal limits mean the factory has fixed the size itself. Otherwise the window follows its
  // layout, or keeps its present size if it has none.
  if (s->minimumSize() != s->maximumSize()) {
    if (s->layout()) {
      s->layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
      s->setFixedSize(s->size());
    }
  }
  ApplyScreenScale(s);
  // Listed before OnLoad, so that a Load of the same name from inside that step returns this
  // screen and does not build another.
  impl_->loaded.push_back(s);
  GuardStore(impl_->app, kDataFileFailed, [s] { s->OnLoad(); });
  return s;
}

Screen* ScreenRuntime::Find(const QString& form_name) const {
  for (Screen* s : impl_->loaded) {
    if (s->FormName() == form_name && !impl_->unloading.count(s)) return s;
  }
  return nullptr;
}

void ScreenRuntime::Show(const QString& form_name) {
  Screen* s = Load(form_name);
  if (!s) return;
  // A visible window gets no new show event, so it is activated directly. One that is visible and
  // active is left alone, and OnActivate does not run again.
  if (!s->isVisible()) {
    s->show();  // the show event activates it
  } else if (impl_->active != s) {
    impl_->Activate(s, false);
  }
}

void ScreenRuntime::Hide(const QString& form_name) {
  if (Screen* s = Find(form_name)) s->hide();
}

void ScreenRuntime::Unload(const QString& form_name) {
  if (Screen* s = Find(form_name)) impl_->Unload(s);
}

bool ScreenRuntime::IsLoaded(const QString& form_name) const {
  return Find(form_name) != nullptr;
}

bool ScreenRuntime::IsVisible(const QString& form_name) const {
  Screen* s = Find(form_name);
  return s && s->isVisible();
}

// A new list, so a caller's loop is not upset when screens are loaded or unloaded meanwhile.
std::vector<Screen*> ScreenRuntime::Loaded() const {
  std::vector<Screen*> result;
  for (Screen* s : impl_->loaded) {
    if (!impl_->unloading.count(s)) result.push_back(s);
  }
  return result;
}

Screen* ScreenRuntime::Active() const { return impl_->active; }

bool ScreenRuntime::FullScreen() const {
  return impl_->full_screen.value_or(impl_->app.settings.FullScreen);
}

void ScreenRuntime::SetFullScreen(bool on) {
  impl_->full_screen = on;
  for (Screen* s : Loaded()) {
    if (s->isVisible()) s->FitFullScreen(on);
  }
}

void ScreenRuntime::FollowFullScreenSetting() {
  // Stored as if it were F11's choice to refit the visible screens, then cleared, so that
  // FullScreen reads the setting from here on.
  SetFullScreen(impl_->app.settings.FullScreen);
  impl_->full_screen.reset();
}

QString ScreenNameOfCaption(const QString& caption) {
  const QList<uint> chars = caption.toUcs4();
  const qsizetype n = chars.size();
  if (n < 8) return caption;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.data()) + 7,
                           n - 8);
}

}  // namespace wadorimina::shell
