#include "shell/pictures.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "shell/kit.h"

namespace wadorimina::shell {

bool PicturesAvailable() {
  static const bool available =
      QFontDatabase::families().contains(QString::fromUtf8(kPictureFamily));
  return available;
}

QFont PictureFont(QWidget* on, int px) {
  QFont font(QString::fromUtf8(kPictureFamily));
  const double dpi = on ? on->logicalDpiY() : 96.0;
  font.setPointSizeF(px * 72.0 / (dpi > 0 ? dpi : 96.0));
  return font;
}

QPixmap PicturePixmap(const std::string& picture, int px) {
  if (picture.empty() || !PicturesAvailable()) return {};
  constexpr int kSharp = 2;
  QPixmap pixmap(px * kSharp, px * kSharp);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font(QString::fromUtf8(kPictureFamily));
  // The glyphs stand a little inside their box.
  font.setPixelSize(px * kSharp * 4 / 5);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, Q(picture));
  painter.end();
  pixmap.setDevicePixelRatio(kSharp);
  return pixmap;
}

QLabel* NewPictureLabel(QWidget* parent, const QString& name, int px) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFont(PictureFont(parent, px));
  label->setAlignment(Qt::AlignCenter);
  // Square, and fixed: the emoji font's metrics would ask for a label many
  // times wider than its picture.
  label->setFixedSize(px + px / 4, px + px / 4);
  if (!PicturesAvailable()) label->hide();
  return label;
}

void SetPicture(QLabel* label, const std::string& picture,
                const std::string& word) {
  if (picture.empty() || !PicturesAvailable()) {
    label->clear();
    label->setAccessibleName({});
    label->setToolTip({});
    return;
  }
  label->setText(Q(picture));
  label->setAccessibleName(Q(word + "の絵"));
  label->setToolTip(Q(word));
}

}  // namespace wadorimina::shell
