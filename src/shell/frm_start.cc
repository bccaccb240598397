/*
 * Lays out a frameless window and paints it on demand while other work keeps the event loop
 * waiting. ShowWork sets the texts and the range of the bar, SetProgress then moves it step by
 * step, and ShowClosing replaces both with the wait text. They use repaint(), which paints before
 * it returns, where update() would only queue the painting. ShowWork also brings back the bar that
 * ShowClosing hid, so the two can follow each other in either order.
 */
#include "shell/frm_start.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "shell/form_names.h"
#include "shell/kit.h"
#include "shell/menu_pictures.h"

namespace wadorimina::shell {

FrmStart::FrmStart(AppContext& app) : Screen(app, kStartForm, QString()) {
  // A plain frame: no caption, no close control, no task-bar button.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

  auto* picture = new QLabel(this);
  picture->setPixmap(SplashPicture(72));
  picture->setAlignment(Qt::AlignCenter);

  lblTitle = NewTitle(this, Q("ワドリミナ"));
  // Enlarges a copy of the title's own font, so that its family and weight stay.
  QFont big = lblTitle->font();
  big.setPointSizeF(24);
  lblTitle->setFont(big);

  lblType = NewLabel(this, "lblType", Q("for Windows95"));
  lblType->setAlignment(Qt::AlignCenter);

  lblVersion = NewLabel(this, "lblVersion", {}, true);
  lblVersion->setAlignment(Qt::AlignCenter);

  lblGuide01 =
      NewLabel(this, "lblGuide01", Q("「しりとり」や「はいく」をして遊ぼうね"));
  lblGuide01->setAlignment(Qt::AlignCenter);
  lblGuide01->setMinimumWidth(380);

  lblGuide02 = NewLabel(this, "lblGuide02");
  // A short or empty text still takes 130 pixels, so the bar beside it does not move when the
  // wording changes.
  lblGuide02->setMinimumWidth(130);

  barJunbi = new QProgressBar(this);
  barJunbi->setObjectName("barJunbi");
  barJunbi->setTextVisible(false);
  barJunbi->setFixedHeight(16);
  // The outer radius of 8 is half the fixed height of 16, which makes the ends round; the chunk's
  // 6 is that less the border of 2.
  barJunbi->setStyleSheet(
      QStringLiteral(
          "QProgressBar { background: %1; border: 2px solid %2;"
          "  border-radius: 8px; }"
          "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1,"
          "  y2:0, stop:0 %3, stop:1 %4); border-radius: 6px; }")
          .arg(Css(kPaper), Css(kSheetEdge), Css(kBarFrom), Css(kBarTo)));

  lblAuthor = NewLabel(this, "lblAuthor", Q("さく　ワドリミナ・プロジェクト"));
  lblAuthor->setFont(FrameFont());
  lblCompany = NewLabel(this, "lblCompany", Q("みんなの　ことばあそび"));
  lblCompany->setFont(FrameFont());
  lblCompany->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* progress = new QHBoxLayout;
  progress->setSpacing(12);
  progress->addWidget(lblGuide02);
  // The stretch of 1 gives the bar the width that the text leaves over.
  progress->addWidget(barJunbi, 1);

  auto* credits = new QHBoxLayout;
  credits->addWidget(lblAuthor);
  credits->addStretch(1);
  credits->addWidget(lblCompany);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kScreenMargins);
  layout->setSpacing(6);
  layout->addWidget(picture);
  layout->addWidget(lblTitle);
  layout->addWidget(lblType);
  layout->addWidget(lblVersion);
  layout->addSpacing(14);
  layout->addWidget(lblGuide01);
  layout->addSpacing(6);
  layout->addLayout(progress);
  layout->addSpacing(14);
  layout->addLayout(credits);

  ApplyScreenLook(this);
}

// The base class paints first; the frame would otherwise be covered by whatever it draws.
void FrmStart::paintEvent(QPaintEvent* event) {
  Screen::paintEvent(event);
  // A soft frame round the borderless window.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kSheetEdge, 4));
  painter.setBrush(Qt::NoBrush);
  // The pen is 4 wide and centred on its path, so the path is drawn 2 pixels inside: on a window
  // 400 wide the left edge covers 0 to 4 and the right one 396 to 400, with nothing cut off.
  painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
}

void FrmStart::OnLoad() {
  CentreOnScreen();
  lblVersion->setText(QStringLiteral("Version ") + Q(kVersion));
}

void FrmStart::ShowWork(const QString& guide01, const QString& guide02,
                        int maximum) {
  lblGuide01->setText(guide01);
  lblGuide02->setText(guide02);
  barJunbi->setVisible(true);
  // The maximum goes before the value, because QProgressBar ignores a value outside its range.
  // With a maximum of 4, the first step fills a quarter of the bar.
  barJunbi->setMaximum(maximum);
  SetProgress(1);
}

void FrmStart::SetProgress(int value) {
  barJunbi->setValue(value);
  barJunbi->repaint();
}

// Needs no ShowWork before it, so the shut-down can call it on a splash that has just been shown.
void FrmStart::ShowClosing() {
  lblGuide01->setText(Q("終わりの処理をしてます。お待ちください...."));
  lblGuide02->setText(QString());
  barJunbi->hide();
  RepaintNow();
}

void FrmStart::RepaintNow() { repaint(); }

}  // namespace wadorimina::shell
