// The screen kit: every control of a screen is made here, so that all
// screens share one look and one keyboard:
// - a focused button is pressed by Return as by Space;
// - an input control is named for a screen reader by its caption label (its
//   buddy, which must sit beside it under the same parent);
// - labels show their text as plain text: words come from the player and the
//   data file and are never read as markup.
// Object names are the program's control names (cmdOK, txtYomi, ...).
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "shell/look.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace wadorimina::shell {

// Texts between the rule code (UTF-8 std::string) and Qt.
inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
inline QString Q(const char* text) { return QString::fromUtf8(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

// "name(i)", the name of the i-th control of an indexed array.
QString Indexed(const char* name, int i);

// A label in the label face.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text = {},
                 bool bold = false);
// The screen's title, lblTitle: centred, bold, in the accent colour.
QLabel* NewTitle(QWidget* parent, const QString& text);

// A command button in the button face; min_width 0 leaves its width to its
// caption.
QPushButton* NewButton(QWidget* parent, const QString& name,
                       const QString& text, int min_width = 0);
// A button with a picture and no caption: the caption label beside it names
// it (buddy, accessible name and tool tip).
QPushButton* NewPictureButton(QWidget* parent, const QString& name,
                              const QIcon& icon, QLabel* caption);

// Text box, list and check box, each named by its caption label (may be
// nullptr, then NameBy gives it its caption later).
QLineEdit* NewBox(QWidget* parent, const QString& name, QLabel* caption);
// An editable list stores a typed value as shown and can show a stored value
// that none of its rows is.
QComboBox* NewList(QWidget* parent, const QString& name, QLabel* caption,
                   bool editable = false);
QCheckBox* NewCheck(QWidget* parent, const QString& name, QLabel* caption);

// The caption label names the input: a screen reader announces the label's
// text for it, also when the text changes later. Not for a caption that
// shows a person's text: a buddy's label takes an & for a mnemonic.
void NameBy(QLabel* caption, QWidget* input);

// A sheet of paper on the screen: a rounded frame with an edge. Its style
// covers the frame only, not the controls on it.
QFrame* NewSheet(QWidget* parent, const QString& name, int radius = 12,
                 const QColor& paper = kPaper, const QColor& edge = kSheetEdge);

// Fills a list with its rows and shows value. A value that is none of the
// rows is offered as well, so that saving without touching the list keeps it.
void OfferRowsAndSelect(QComboBox* list, const std::vector<QString>& rows,
                        const QString& value);

}  // namespace wadorimina::shell
