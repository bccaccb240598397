/*
 * Builds a grid of kana keys for one line edit and turns each click into a change of that box's
 * text. Most keys go through Pressed, which speaks the key's name when the Koe setting is on, and
 * then Type, which copies the text, cursor and selection into a TypedReading, lets the key edit it
 * and writes the result back. Enter skips Type and runs the callback given to the constructor. An
 * event filter on the box's window opens and closes the board as that window is shown and hidden.
 */
#include "shell/kana_board.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

#include "reading/utf8.h"
#include "shell/kit.h"
#include "shell/look.h"
#include "shell/screen_scale.h"

namespace wadorimina::shell {
namespace {

// The chart's columns from the right, each from the top; "・" is a cell
// the chart leaves empty.
constexpr const char* kChart[] = {"あいうえお", "かきくけこ", "さしすせそ",
                                  "たちつてと", "なにぬねの", "はひふへほ",
                                  "まみむめも", "や・ゆ・よ", "らりるれろ",
                                  "わ・・・を", "ん"};
// Must equal the number of entries in kChart, since the constructor reads that many.
constexpr int kColumns = 11;
// Also places the rest of the grid: row 5 holds no key and the marks, けす and きめる stand in row 6.
constexpr int kRows = 5;
constexpr int kKeySize = 56;  // a child's fingertip on a touch screen
constexpr int kGap = 6;

// BoardStyle spells this name out in its selectors, so the two must change together.
constexpr const char* kKindProperty = "kanaKey";

// A key keeps the square it was given (its maximum, which the screen's
// scale sets): a style sheet's min-height lowers its minimum whenever the
// sheet polishes it, and a layout would then squash it to its caption.
class Key : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QSize sizeHint() const override { return maximumSize(); }
  QSize minimumSizeHint() const override { return maximumSize(); }
};

// The zero padding and min-height undo what ButtonStyle gives push buttons, which would leave a 56
// pixel key little room for its caption. The colours fill the markers in order, and %10 is read as
// ten, not as %1 and a zero.
QString BoardStyle() {
  return QStringLiteral(
             "#fraKanaBoard { background: %1; border: 2px solid %2;"
             "  border-radius: 16px; }"
             "QPushButton[kanaKey] { background: %3; color: %4;"
             "  border: 2px solid %5; border-radius: 12px;"
             "  padding: 0px; min-height: 0px; }"
             "QPushButton[kanaKey=\"column\"] { background: %6; }"
             "QPushButton[kanaKey=\"mark\"], QPushButton[kanaKey=\"sign\"] {"
             "  background: %7; border-color: %8; }"

             "QPushButton[kanaKey=\"enter\"] { background: %9; color: %3;"
             "  border-color: %9; font-weight: bold; }"
             "QPushButton[kanaKey]:hover { border-color: %9; }"
             "QPushButton[kanaKey]:pressed { background: %10; }"
             "QPushButton[kanaKey]:focus { border: 3px solid %9; }")
      .arg(Css(kPlayerSheet), Css(kPlayerEdge), Css(kPaper), Css(kInk),
           Css(kSheetEdge), Css(kKeyColumnTint), Css(kMarkKey),
           Css(kBubbleEdge), Css(kAccent), Css(kButtonPressed));
}

// The box's cursor and selection in characters, not UTF-16 units.
std::size_t CharsBefore(const QString& text, int units) {
  // A character outside the basic plane takes two units: with 𠮷あ and the cursor at unit 3, the
  // result is 2.
  return static_cast<std::size_t>(text.left(units).toUcs4().size());
}
// The way back from CharsBefore: for 𠮷あ, 1 character gives 2 units. A count past the end gives the
// whole length.
int UnitsBefore(const std::u32string& text, std::size_t chars) {
  return Q(reading::ToU8(std::u32string_view(text).substr(0, chars))).size();
}

}  // namespace

// The board becomes a child of the window the box is in at this moment, so the box must already
// have its place in the screen. It is not put in a layout of the screen here.
KanaBoard::KanaBoard(AppContext& app, QLineEdit* box,
                     std::function<void()> enter)
    : QFrame(box->window()), app_(app), box_(box), enter_(std::move(enter)) {
  setObjectName(QStringLiteral("fraKanaBoard"));
  setStyleSheet(BoardStyle());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(14, 14, 14, 14);
  grid->setSpacing(kGap);

  // Created in the chart's reading order, so that Tab goes あいうえお, かき…
  int index = 0;
  for (int column = 0; column < kColumns; ++column) {
    const QString kana = Q(kChart[column]);
    for (int row = 0; row < kana.size() && row < kRows; ++row) {
      const QString c = kana.mid(row, 1);
      // Skipped before index moves on, so the cells stay empty but the names have no holes: や, ゆ
      // and よ stand in rows 0, 2 and 4 as cmdKana(35) to cmdKana(37).
      if (c == Q("・")) continue;
      // Every other column tinted, so each row of the chart reads as one.
      QPushButton* key = NewKey(Indexed("cmdKana", index++), c,
                                column % 2 ? "column" : "kana", c);
      // c is captured by value because the click comes long after the loop. The inner lambda may
      // refer to it, as Type calls it before returning.
      connect(key, &QPushButton::clicked, this, [this, c] {
        Pressed(c);
        Type([&](reading::TypedReading& typed) {
          typed = reading::PressKana(typed, reading::ToU32(S(c)));
          return true;
        });
      });
      // Mirrors the columns: あ, column 0, lands in grid column 10 and ん in grid column 0.
      grid->addWidget(key, row, kColumns - 1 - column);
    }
  }
  grid->setRowMinimumHeight(kRows, 4);

  struct Mark {
    const char* name;
    const char* caption;
    const char* spoken;
    reading::MarkKey key;
  };
  const Mark marks[] = {
      {"cmdVoiced", "◌゙", kVoicedKeyName, reading::MarkKey::kVoiced},
      {"cmdSemiVoiced", "◌゚", kSemiVoicedKeyName, reading::MarkKey::kSemiVoiced},
      {"cmdSmall", "小", kSmallKeyName, reading::MarkKey::kSmall},
  };
  int column = 0;
  for (const Mark& m : marks) {
    // Both kinds have the same colours in the style sheet; a sign differs by its larger-purpose
    // font, set below.
    const bool sign = m.key != reading::MarkKey::kSmall;
    QPushButton* key =
        NewKey(m.name, Q(m.caption), sign ? "sign" : "mark", Q(m.spoken));
    if (sign) key->setFont(MarkKeyFont());

    connect(key, &QPushButton::clicked, this, [this, m] {
      Pressed(Q(m.spoken));
      Type([&](reading::TypedReading& typed) {
        return reading::PressMark(typed, m.key);
      });
    });
    grid->addWidget(key, kRows + 1, column++);
  }
  QPushButton* long_key = NewKey("cmdLong", Q("ー"), "mark", Q(kLongKeyName));
  connect(long_key, &QPushButton::clicked, this, [this] {
    Pressed(Q(kLongKeyName));
    Type([](reading::TypedReading& typed) {
      typed = reading::PressKana(typed, U"ー");
      return true;
    });
  });
  grid->addWidget(long_key, kRows + 1, column++);

  QPushButton* delete_key =
      NewKey("cmdDelete", Q(kDeleteKeyName), "mark", Q(kDeleteKeyName));
  // Two cells and the gap between them, 2 * 56 + 6 = 118, replacing the single width NewKey set.
  delete_key->setFixedWidth(2 * kKeySize + kGap);
  connect(delete_key, &QPushButton::clicked, this, [this] {
    Pressed(Q(kDeleteKeyName));
    Type([](reading::TypedReading& typed) {
      return reading::PressDelete(typed);
    });
  });
  // column is 4 by now, so the key covers grid columns 5 and 6 and leaves 4 empty. きめる covers 8 to
  // 10, which leaves 7 empty.
  grid->addWidget(delete_key, kRows + 1, column + 1, 1, 2);

  QPushButton* enter_key =
      NewKey("cmdEnter", Q(kEnterKeyName), "enter", Q(kEnterKeyName));
  enter_key->setFixedWidth(3 * kKeySize + 2 * kGap);
  connect(enter_key, &QPushButton::clicked, this, [this] {
    Pressed(Q(kEnterKeyName));
    // The same test as in Type, repeated because this key does not pass through it.
    if (!box_ || !box_->isEnabled() || box_->isReadOnly()) {
      app_.services->Beep();
      return;
    }
    if (enter_) enter_();
  });
  grid->addWidget(enter_key, kRows + 1, kColumns - 3, 1, 3);

  // A child of the box's parent, not of the board: it would otherwise vanish with the closed board
  // and nothing could be clicked to open it.
  open_button_ = NewButton(box->parentWidget(), "cmdBoard", Q("あいう"));
  open_button_->setCheckable(true);
  // Narrow, so that the box beside it keeps its room.
  open_button_->setStyleSheet(QStringLiteral("padding: 5px 6px;"));
  open_button_->setAccessibleName(Q(kBoardButtonName));
  open_button_->setToolTip(Q(kBoardButtonName));
  // Listens to clicked, which setChecked does not emit, so Open can set the button's state without
  // being called again.
  connect(open_button_, &QPushButton::clicked, this, [this] { Open(!open_); });

  // An explicit hide keeps the board closed when the window shows its other children.
  hide();
  window()->installEventFilter(this);
}

QPushButton* KanaBoard::NewKey(const QString& name, const QString& caption,
                               const char* kind, const QString& spoken) {
  auto* key = new Key(caption, this);
  key->setObjectName(name);
  key->setAutoDefault(true);
  // Set before the key is first polished; a later change would not restyle it by itself.
  key->setProperty(kKindProperty, QString::fromLatin1(kind));
  key->setFont(KeyFont());
  // Sets the maximum size too, which Key reports as its size hint.
  key->setFixedSize(kKeySize, kKeySize);
  key->setAccessibleName(spoken);
  // A click leaves the focus in the box, where the keyboard types too.
  key->setFocusPolicy(Qt::TabFocus);
  // The order of creation is the Tab order TabAfter sets up. The board owns the keys as their
  // parent; the vector only points to them.
  keys_.push_back(key);
  return key;
}

void KanaBoard::TabAfter(QWidget* before) {
  // Each key becomes the predecessor of the next, which makes one chain from before to きめる.
  for (QPushButton* key : keys_) {
    setTabOrder(before, key);
    before = key;
  }
}

void KanaBoard::Open(bool open) {
  open_ = open;
  // Done before the early return, so the button agrees with open_ even when the board is already
  // as asked. A click has toggled the button by itself, and this settles it.
  open_button_->setChecked(open);
  if (open == isVisible()) return;
  setVisible(open);
  RefitWindow(window());
}

void KanaBoard::Pressed(const QString& spoken) {
  if (app_.settings.Koe) app_.services->Speak(S(spoken));
}

void KanaBoard::Type(const std::function<bool(reading::TypedReading&)>& edit) {
  // setText would change even a read-only box, so the box's state has to be tested here. box_ is
  // null once the box is deleted.
  if (!box_ || !box_->isEnabled() || box_->isReadOnly()) {
    app_.services->Beep();
    return;
  }
  const QString text = box_->text();
  reading::TypedReading typed;
  typed.text = reading::ToU32(S(text));
  typed.cursor = CharsBefore(text, box_->cursorPosition());
  typed.anchor = typed.cursor;
  if (box_->hasSelectedText()) {
    const int start = box_->selectionStart();
    const int end = box_->selectionEnd();
    // The cursor stands at one end of the selection and the anchor is the other. Selecting あいう
    // backwards from 3 to 1 leaves the cursor at 1, the start, so the anchor is 3.
    typed.anchor =
        CharsBefore(text, box_->cursorPosition() == start ? end : start);
  }
  // An edit that returns false has refused the key: the box is not written and keeps its
  // selection.
  if (!edit(typed)) {
    app_.services->Beep();
    return;
  }
  // setText moves the cursor to the end and clears the selection and the undo history, so the
  // cursor must be placed after it.
  box_->setText(Q(reading::ToU8(typed.text)));
  box_->setCursorPosition(UnitsBefore(typed.text, typed.cursor));
}

bool KanaBoard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window()) {
    // Open for the whole visit once opened; the option opens it with the
    // screen.
    if (event->type() == QEvent::Show && app_.settings.KanaBoard) Open(true);
    // With the option off, the next visit starts with the board closed.
    if (event->type() == QEvent::Hide && !app_.settings.KanaBoard) {
      Open(false);
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace wadorimina::shell
