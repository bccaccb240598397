// The hiragana board: large kana keys that type into one reading box, for a
// child who can tap but cannot yet use an input method or romaji. The keys
// stand as the kana chart of a first-grade classroom (columns あ to ん from
// the right), with ゛ ゜ 小 ー けす and a key that does what Enter does in
// the box. A key never takes the focus from the box when it is clicked, so
// the keyboard goes on working beside it; Tab reaches every key.
#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>
#include <vector>

#include "reading/kana_keys.h"
#include "shell/app_context.h"

class QLineEdit;
class QPushButton;

namespace wadorimina::shell {

// The spoken and accessible names of the keys that are not kana.
inline constexpr const char* kVoicedKeyName = "てんてん";
inline constexpr const char* kSemiVoicedKeyName = "まる";
inline constexpr const char* kSmallKeyName = "ちいさく する";
inline constexpr const char* kLongKeyName = "のばす ぼう";
inline constexpr const char* kDeleteKeyName = "けす";
inline constexpr const char* kEnterKeyName = "きめる";
// The button beside the box that opens and closes the board.
inline constexpr const char* kBoardButtonName = "ひらがなボード";

class KanaBoard : public QFrame {
  Q_OBJECT

 public:
  // enter runs when the board's Enter key is pressed; the box must be a
  // child of the same screen. Hidden until Open, or until the screen is
  // shown with ひらがなボードをいつも出す on.
  KanaBoard(AppContext& app, QLineEdit* box, std::function<void()> enter);

  // Opens or closes it; the screen grows or shrinks around it and stays on
  // its screen.
  void Open(bool open);
  bool IsOpen() const { return open_; }

  // The button that opens and closes it, for beside the box.
  QPushButton* OpenButton() const { return open_button_; }

  // Tab comes to the keys, in the chart's order, after before.
  void TabAfter(QWidget* before);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* NewKey(const QString& name, const QString& caption,
                      const char* kind, const QString& spoken);
  void Type(const std::function<bool(reading::TypedReading&)>& edit);
  void Pressed(const QString& spoken);

  AppContext& app_;
  QPointer<QLineEdit> box_;
  std::function<void()> enter_;
  QPushButton* open_button_ = nullptr;
  std::vector<QPushButton*> keys_;
  bool open_ = false;
};

}  // namespace wadorimina::shell
