#include "shell/look.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

namespace wadorimina::shell {

namespace {

QFont Sized(double points, bool bold = false) {
  QFont font(QApplication::font());
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

namespace {

const char* const kButtonStyle =
    "QPushButton {"
    "  background: #FFFFFF; color: #5A3E2B;"
    "  border: 2px solid #F3C27E; border-radius: 10px;"
    "  padding: 5px 16px; min-height: 22px; }"
    "QPushButton:hover { background: #FFF0D4; }"
    "QPushButton:pressed { background: #FFE0A8; }"
    "QPushButton:focus { border-color: #E86A33; }"
    "QPushButton:disabled { color: #B8A898; border-color: #E8DCC8; }";

}  // namespace

QFont LabelFont() { return Sized(kLabelPoints); }
QFont ButtonFont() { return Sized(kButtonPoints); }
QFont FrameFont() { return Sized(kFramePoints); }
QFont TitleFont() { return Sized(kTitlePoints, true); }

void InstallAppLook(QApplication& app) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPointSizeF(kLabelPoints);
  font.setStyleHint(QFont::SansSerif);
  app.setFont(font);
  // Message boxes and dialogs get the screens' buttons too.
  app.setStyleSheet(QString::fromUtf8(kButtonStyle));

  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"), dir) ||
      translator->load(QStringLiteral("qt_ja"), dir)) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void ApplyScreenLook(QWidget* screen) {
  QPalette palette = screen->palette();
  palette.setColor(QPalette::Window, kBackground);
  palette.setColor(QPalette::WindowText, kInk);
  palette.setColor(QPalette::ButtonText, kInk);
  screen->setPalette(palette);
  screen->setAutoFillBackground(true);
  screen->setStyleSheet(QString::fromUtf8(kButtonStyle));
}

void MakeTitle(QLabel* label) {
  label->setFont(TitleFont());
  label->setAlignment(Qt::AlignCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kAccent);
  label->setPalette(palette);
}

void OfferRowsAndSelect(QComboBox* list, const std::vector<QString>& rows,
                        const QString& value) {
  list->clear();
  for (const QString& row : rows) list->addItem(row);
  int index = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) {
    list->addItem(value);
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
}

}  // namespace wadorimina::shell
