/*
 * Makes the labels, buttons, boxes, lists and sheets of the screens, each with its object name and
 * parent and, for most, its font. The parent given owns the new widget, so callers may keep the
 * plain pointer. Functions that take a caption pass it to NameBy, which ties the label to the
 * input for screen readers.
 */
#include "shell/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wadorimina::shell {

// Indexed("cmdKana", 3) gives "cmdKana(3)".
QString Indexed(const char* name, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text,
                 bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = LabelFont();
  font.setBold(bold);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* NewTitle(QWidget* parent, const QString& text) {
  QLabel* label = NewLabel(parent, QStringLiteral("lblTitle"), text);
  // Replaces the label font NewLabel has just set.
  MakeTitle(label);
  return label;
}

QPushButton* NewButton(QWidget* parent, const QString& name,
                       const QString& text, int min_width) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFont(ButtonFont());
  // Outside a dialog Qt leaves Return to Space alone unless asked.
  button->setAutoDefault(true);
  if (min_width > 0) button->setMinimumWidth(min_width);
  return button;
}

QPushButton* NewPictureButton(QWidget* parent, const QString& name,
                              const QIcon& icon, QLabel* caption) {
  QPushButton* button = NewButton(parent, name, QString());
  button->setIcon(icon);
  // A picture has no text to be read: the caption's text stands for it.
  button->setAccessibleName(caption->text());
  button->setToolTip(caption->text());
  caption->setBuddy(button);
  return button;
}

void NameBy(QLabel* caption, QWidget* input) {
  caption->setBuddy(input);
  // Qt finds a buddy's text among the input's siblings only.
  if (caption->parentWidget() != input->parentWidget()) {
    // Unlike the buddy link, this is a copy and does not follow later changes of the caption.
    input->setAccessibleName(caption->text());
  }
}

QLineEdit* NewBox(QWidget* parent, const QString& name, QLabel* caption) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setFont(LabelFont());
  if (caption) NameBy(caption, box);
  return box;
}

QComboBox* NewList(QWidget* parent, const QString& name, QLabel* caption,
                   bool editable) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setFont(LabelFont());
  if (editable) {
    // Must come before lineEdit() is used below, which is null for a list that is not editable.
    list->setEditable(true);
    // Without this, Return would add the typed text to the list as a new row.
    list->setInsertPolicy(QComboBox::NoInsert);
  }
  if (caption) {
    NameBy(caption, list);
    // The focus sits in the list's own text box, which a reader announces.
    if (editable) list->lineEdit()->setAccessibleName(caption->text());
  }
  return list;
}

QCheckBox* NewCheck(QWidget* parent, const QString& name, QLabel* caption) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  if (caption) NameBy(caption, box);
  return box;
}

QFrame* NewSheet(QWidget* parent, const QString& name, int radius,
                 const QColor& paper, const QColor& edge) {
  auto* sheet = new QFrame(parent);
  sheet->setObjectName(name);
  // The selector carries the object name, so the border does not spread to controls inside the
  // sheet. The first arg call fills %1 to %3 and leaves %4 for the radius.
  sheet->setStyleSheet(
      QStringLiteral("#%1 { background: %2; border: 2px solid %3;"
                     " border-radius: %4px; }")
          .arg(name, Css(paper), Css(edge))
          .arg(radius));
  return sheet;
}

void OfferRowsAndSelect(QComboBox* list, const std::vector<QString>& rows,
                        const QString& value) {
  list->clear();
  for (const QString& row : rows) list->addItem(row);
  int index = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // With rows A and B and the value C, C is added as the third row and index becomes 2. An empty
  // value that is no row gets an empty row in the same way.
  if (index < 0) {
    list->addItem(value);
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
}

}  // namespace wadorimina::shell
