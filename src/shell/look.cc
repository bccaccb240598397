/*
 * Sets the fonts, colours and button style that the screens share. InstallAppLook works on the
 * whole application and also loads Qt's Japanese texts; ApplyScreenLook colours a single screen.
 * The font functions start from the application's font, so they give the intended family only
 * after InstallAppLook has run.
 */
#include "shell/look.h"

#include <QApplication>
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

// The order of the rules matters, as the later of two equal ones wins: a button being pressed is
// usually hovered too, so the pressed rule must follow the hover rule.
QString ButtonStyle() {
  return QStringLiteral(
             "QPushButton {"
             "  background: %1; color: %2;"
             "  border: 2px solid %3; border-radius: 10px;"
             "  padding: 5px 16px; min-height: 22px; }"
             "QPushButton:hover { background: %4; }"
             "QPushButton:pressed { background: %5; }"
             "QPushButton:focus { border-color: %6; }"
             "QPushButton:disabled { color: %7; border-color: %8; }")
      .arg(Css(kPaper), Css(kInk), Css(kSheetEdge), Css(kButtonHover),
           Css(kButtonPressed), Css(kAccent), Css(kDisabledInk),
           Css(kDisabledEdge));
}

}  // namespace

QFont LabelFont() { return Sized(kLabelPoints); }
QFont ButtonFont() { return Sized(kButtonPoints); }
QFont FrameFont() { return Sized(kFramePoints); }
QFont TitleFont() { return Sized(kTitlePoints, true); }
QFont KeyFont() { return Sized(kKeyPoints); }
QFont MarkKeyFont() { return Sized(kMarkKeyPoints); }

// Gives the form #RRGGBB and drops any transparency: QColor(255, 250, 240) becomes #FFFAF0.
QString Css(const QColor& colour) {
  return colour.name(QColor::HexRgb).toUpper();
}

void InstallAppLook(QApplication& app) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPointSizeF(kLabelPoints);
  // Guides Qt's choice of a substitute when the family is not installed.
  font.setStyleHint(QFont::SansSerif);
  app.setFont(font);
  // Message boxes and dialogs get the screens' buttons too.
  app.setStyleSheet(ButtonStyle());

  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  // The second name is tried only when the first fails to load. An installed translator must stay
  // alive, so the application owns it; one that loaded nothing is deleted.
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
  // Without this a child widget would not paint its own Window colour.
  screen->setAutoFillBackground(true);
  screen->setStyleSheet(ButtonStyle());
}

void MakeTitle(QLabel* label) {
  label->setFont(TitleFont());
  label->setAlignment(Qt::AlignCenter);
  SetInk(label, kAccent);
}

void SetInk(QWidget* widget, const QColor& colour) {
  // Works on a copy of the widget's palette, so the other colours stay. WindowText is the role a
  // label draws its text with.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace wadorimina::shell
