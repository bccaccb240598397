// The screen runtime: screens are loaded once without being shown, shown and
// hidden by name, and unloaded when their window is closed. The runtime, not
// the window system, decides when a screen's activate step runs, so that it
// behaves the same under every platform and in tests.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "shell/app_context.h"

class QAbstractButton;

namespace wadorimina::shell {

class Screen : public QWidget {
  Q_OBJECT

 public:
  // form_name is the program's name for the screen (form_names.h); caption is
  // its window title ("ワドリミナ　（しりとり）").
  Screen(AppContext& app, const QString& form_name, const QString& caption);
  ~Screen() override;

  const QString& FormName() const { return form_name_; }
  // As built, also while the title bar shows it in kana.
  QString Caption() const { return caption_; }

  // Places the window in the middle of the screen.
  void CentreOnScreen();
  // The geometry of the screen the window is on, once the window has its
  // final size; nullopt without a screen.
  std::optional<QRect> ScreenArea();

 protected:
  friend class ScreenRuntime;
  // Runs once, when the runtime loads the screen (before any showing).
  virtual void OnLoad() {}
  // Runs each time the screen becomes the program's active screen: when it
  // is shown, when a screen that covered it is hidden or closed, and when the
  // user switches to its window. Not when a message box closes.
  virtual void OnActivate() {}
  // Runs when the screen is unloaded: its window closed with its own close
  // control, or the program unloading every screen at shut-down.
  virtual void OnUnload() {}

  // Escape presses this button (the screen's way out, with whatever
  // question it asks), when it can be pressed.
  void SetLeaveButton(QAbstractButton* button);

  // The one way back to the menu: the screens in hide_first are hidden, and
  // the menu is shown unless it is showing already or the screen
  // unless_showing is (a rule screen opened from its game screen). Nothing
  // happens once shut-down has begun.
  void ShowMenuAgain(std::initializer_list<const char*> hide_first = {},
                     const char* unless_showing = nullptr);

  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void setVisible(bool visible) override;

  // Fills the display, its controls centred at their own size, or goes
  // back to its own fixed size in the middle of the screen.
  void FitFullScreen(bool full);
  // After its controls changed size: full screen or in the middle again.
  void FitAgain();
  void keyPressEvent(QKeyEvent* event) override;

  AppContext& app_;

 private:
  QString form_name_;
  QString caption_;
  // F11, F1 and Ctrl+Q, the same on every screen.
  void AddShortcuts();
  void QuitAsTheMenuDoes();

  QPointer<QAbstractButton> leave_button_;
  bool unloaded_ = false;  // its unload step has run; it awaits deletion
  QSize own_size_;         // a screen without a layout, before full screen
};

class ScreenRuntime {
 public:
  using Factory = std::function<Screen*(AppContext&)>;

  // Sets app.screens to itself when it is unset.
  explicit ScreenRuntime(AppContext& app);
  // Destroys every screen without running unload steps.
  ~ScreenRuntime();
  ScreenRuntime(const ScreenRuntime&) = delete;
  ScreenRuntime& operator=(const ScreenRuntime&) = delete;

  // The factory builds the screen's controls; the runtime then runs OnLoad.
  void Register(const QString& form_name, Factory factory);
  bool IsRegistered(const QString& form_name) const;

  // Loads the screen if it is not loaded (running OnLoad) and returns it.
  Screen* Load(const QString& form_name);
  template <class T>
  T* Get(const QString& form_name) {
    return static_cast<T*>(Load(form_name));
  }
  // The loaded screen, or nullptr; never loads. A screen whose unload step
  // is running is no longer found.
  Screen* Find(const QString& form_name) const;

  // Show loads first when needed; the shown screen becomes active (its
  // OnActivate runs before Show returns). QWidget::show() and hide() on a
  // screen behave the same as Show and Hide.
  void Show(const QString& form_name);
  // The most recently activated visible screen below becomes active.
  void Hide(const QString& form_name);
  // Runs OnUnload and destroys the screen; a later Load builds it anew.
  void Unload(const QString& form_name);

  bool IsLoaded(const QString& form_name) const;
  bool IsVisible(const QString& form_name) const;
  // In load order.
  std::vector<Screen*> Loaded() const;
  // The screen whose activate step ran last and that is still showing.
  Screen* Active() const;

  // Full screen: every screen fills the display while it is on. F11 sets
  // it for the rest of the run; until then it follows the setting.
  bool FullScreen() const;
  void SetFullScreen(bool on);
  // After the setting changed: the setting holds again, F11's choice goes.
  void FollowFullScreenSetting();

 private:
  friend class Screen;
  struct Impl;
  Impl* impl_;
};

// The screen name of a caption: its characters from position 8 (from 1) on,
// less the last; a caption shorter than 8 characters is its own name.
QString ScreenNameOfCaption(const QString& caption);

}  // namespace wadorimina::shell
