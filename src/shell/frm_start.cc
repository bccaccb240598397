#include "shell/frm_start.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "shell/look.h"
#include "shell/menu_pictures.h"

namespace wadorimina::shell {

FrmStart::FrmStart(AppContext& app)
    : Screen(app, QStringLiteral("frmStart"), QString()) {
  // A plain frame: no caption, no close control, no task-bar button.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

  auto* picture = new QLabel(this);
  picture->setPixmap(SplashPicture(72));
  picture->setAlignment(Qt::AlignCenter);

  lblTitle = new QLabel(QStringLiteral("ワドリミナ"), this);
  lblTitle->setObjectName("lblTitle");
  MakeTitle(lblTitle);
  QFont big = lblTitle->font();
  big.setPointSizeF(24);
  lblTitle->setFont(big);

  lblType = new QLabel(QStringLiteral("for Windows95"), this);
  lblType->setObjectName("lblType");
  lblType->setAlignment(Qt::AlignCenter);
  lblType->setFont(LabelFont());

  lblVersion = new QLabel(this);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setAlignment(Qt::AlignCenter);
  QFont bold = LabelFont();
  bold.setBold(true);
  lblVersion->setFont(bold);

  lblGuide01 = new QLabel(
      QStringLiteral("「しりとり」や「はいく」をして遊ぼうね"), this);
  lblGuide01->setObjectName("lblGuide01");
  lblGuide01->setAlignment(Qt::AlignCenter);
  lblGuide01->setFont(LabelFont());
  lblGuide01->setMinimumWidth(380);

  lblGuide02 = new QLabel(this);
  lblGuide02->setObjectName("lblGuide02");
  lblGuide02->setFont(LabelFont());
  lblGuide02->setMinimumWidth(130);

  barJunbi = new QProgressBar(this);
  barJunbi->setObjectName("barJunbi");
  barJunbi->setTextVisible(false);
  barJunbi->setFixedHeight(16);
  barJunbi->setStyleSheet(QStringLiteral(
      "QProgressBar { background: #FFFFFF; border: 2px solid #F3C27E;"
      "  border-radius: 8px; }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1,"
      "  y2:0, stop:0 #FFB347, stop:1 #FF7F50); border-radius: 6px; }"));

  lblAuthor =
      new QLabel(QStringLiteral("さく　ワドリミナ・プロジェクト"), this);
  lblAuthor->setObjectName("lblAuthor");
  lblAuthor->setFont(FrameFont());
  lblCompany = new QLabel(QStringLiteral("みんなの　ことばあそび"), this);
  lblCompany->setObjectName("lblCompany");
  lblCompany->setFont(FrameFont());
  lblCompany->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* progress = new QHBoxLayout;
  progress->setSpacing(12);
  progress->addWidget(lblGuide02);
  progress->addWidget(barJunbi, 1);

  auto* credits = new QHBoxLayout;
  credits->addWidget(lblAuthor);
  credits->addStretch(1);
  credits->addWidget(lblCompany);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(36, 24, 36, 16);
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

void FrmStart::paintEvent(QPaintEvent* event) {
  Screen::paintEvent(event);
  // A soft frame round the borderless window.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xF3, 0xC2, 0x7E), 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
}

void FrmStart::OnLoad() {
  CentreOnScreen();
  lblVersion->setText(QStringLiteral("Version ") + QString::fromUtf8(kVersion));
}

void FrmStart::SetProgress(int value) {
  barJunbi->setValue(value);
  barJunbi->repaint();
}

void FrmStart::RepaintNow() { repaint(); }

}  // namespace wadorimina::shell
