/*
 * Switches the texts of all widgets between the form the program set and its kana form.
 * SetKanaDisplay flips one global flag and walks the top-level windows; while the flag is on, an
 * application-wide event filter converts widgets as they are shown, painted or given a new title
 * or tool tip. Both directions end in Convert, which keeps its memory in dynamic properties of the
 * widget itself.
 */
#include "shell/kana_display.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "shell/kana_texts.h"
#include "shell/kit.h"

namespace wadorimina::shell {
namespace {

bool g_on = false;
constexpr const char* kKeep = "wadoriminaKanaKeep";

// One text of a widget: what the program set is kept beside the kana form
// shown, so that a text the program sets later is told from the one shown.
void Convert(QObject* o, const char* slot, const QString& current,
             const std::function<void(const QString&)>& set) {
  // The slot keeps a widget's texts apart, so its caption and its tool tip are each remembered on
  // their own.
  const QByteArray set_key = QByteArray("wadoriminaSet_") + slot;
  const QByteArray shown_key = QByteArray("wadoriminaShown_") + slot;
  const QVariant shown = o->property(shown_key.constData());
  // Suppose A was set and its kana form K is shown. If current is K, the original is still A; if
  // the program has since set B, current differs from K and B becomes the original.
  const bool ours = shown.isValid() && shown.toString() == current;
  const QString original =
      ours ? o->property(set_key.constData()).toString() : current;
  if (!g_on) {
    // A text set since the last conversion is already the program's own and stays. The invalid
    // QVariants below remove the properties.
    if (ours) set(original);
    o->setProperty(set_key.constData(), QVariant());
    o->setProperty(shown_key.constData(), QVariant());
    return;
  }
  const QString kana = Q(KanaForm(S(original)));
  // Stored before set is called, because a new title or tool tip sends an event that leads back
  // here. That inner call finds its own text and stops.
  o->setProperty(set_key.constData(), original);
  o->setProperty(shown_key.constData(), kana);
  // Setting a text during a paint asks for another paint; this test ends the chain once the kana
  // form is shown.
  if (kana != current) set(kana);
}

void ConvertWidget(QWidget* w) {
  if (w->property(kKeep).toBool()) return;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    Convert(w, "text", label->text(),
            [label](const QString& t) { label->setText(t); });
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    Convert(w, "text", button->text(),
            [button](const QString& t) { button->setText(t); });
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    Convert(w, "title", group->title(),
            [group](const QString& t) { group->setTitle(t); });
  } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
    Convert(w, "placeholder", box->placeholderText(),
            [box](const QString& t) { box->setPlaceholderText(t); });
  } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
    // A grid's rows are values; its column captions are the program's.
    for (int c = 0; c < table->columnCount(); ++c) {
      if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) {
        // Header items are not QObjects and cannot hold properties, so the table holds them, one
        // slot for each column.
        const QByteArray slot = "header" + QByteArray::number(c);
        Convert(w, slot.constData(), item->text(),
                [item](const QString& t) { item->setText(t); });
      }
    }
  }
  if (w->isWindow()) {
    Convert(w, "windowTitle", w->windowTitle(),
            [w](const QString& t) { w->setWindowTitle(t); });
  }
  Convert(w, "toolTip", w->toolTip(),
          [w](const QString& t) { w->setToolTip(t); });
  Convert(w, "accessibleName", w->accessibleName(),
          [w](const QString& t) { w->setAccessibleName(t); });
}

// Converts what is drawn or shown, whatever set it and when.
class Converter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter stays installed after the display is switched off and then does nothing.
    if (!g_on || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Show:
        if (w->isWindow()) ApplyKanaDisplay(w);
        break;
      case QEvent::Paint:
      case QEvent::WindowTitleChange:
      case QEvent::ToolTipChange:
        ConvertWidget(w);
        break;
      default:
        break;
    }
    return false;
  }
};

Converter* g_converter = nullptr;

}  // namespace

void SetKanaDisplay(bool on) {
  if (on == g_on) return;
  // Changed before the walk below, since Convert reads it to choose between converting and
  // restoring.
  g_on = on;
  if (on && !g_converter) {
    g_converter = new Converter;
    // The application owns the converter, which is made once, at the first switch to on.
    g_converter->setParent(qApp);
    qApp->installEventFilter(g_converter);
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    ApplyKanaDisplay(window);
  }
}

bool KanaDisplayOn() { return g_on; }

void ApplyKanaDisplay(QWidget* window) {
  ConvertWidget(window);
  for (QWidget* w : window->findChildren<QWidget*>()) ConvertWidget(w);
}

// Mark the widget before its first conversion: ConvertWidget skips it from then on, for restoring
// as well.
void KeepAsSet(QWidget* widget) { widget->setProperty(kKeep, true); }

}  // namespace wadorimina::shell
