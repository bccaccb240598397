// The menu's pictures, painted when and at the size they are drawn.
#include "shell/menu_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "shell/frm_menu.h"

namespace wadorimina::shell {
namespace {

// Pixels that are not see-through.
int Inked(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) ++inked;
    }
  }
  return inked;
}

QImage PaintedDirectly(MenuPainter paint) {
  QImage image(kMenuPictureSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return image;
}

TEST(MenuPicture, EachIsDrawnAtTheSizeAskedAndGreyedWhenDisabled) {
  for (const MenuEntry& entry : kMenuEntries) {
    SCOPED_TRACE(entry.caption);
    const QIcon icon = MenuPicture(entry.picture);
    ASSERT_FALSE(icon.isNull());

    const QImage normal =
        icon.pixmap(kMenuPictureSize)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(normal.size(), kMenuPictureSize);
    EXPECT_EQ(normal, PaintedDirectly(entry.picture));
    EXPECT_GT(Inked(normal), normal.width() * normal.height() / 6);

    // A screen of twice the pixels, or the larger text: lines painted at
    // that size, not a copy scaled up.
    const QPixmap sharp = icon.pixmap(kMenuPictureSize, 2.0);
    EXPECT_EQ(sharp.size(), kMenuPictureSize * 2);
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), kMenuPictureSize);
    const QImage larger = icon.pixmap(kMenuPictureSize * 1.5).toImage();
    EXPECT_EQ(larger.size(), kMenuPictureSize * 1.5);
    EXPECT_GT(Inked(larger), Inked(normal));

    const QImage disabled =
        icon.pixmap(kMenuPictureSize, QIcon::Disabled).toImage();
    ASSERT_EQ(disabled.size(), kMenuPictureSize);
    EXPECT_NE(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              normal);
    // Asked again, the same picture.
    EXPECT_EQ(icon.pixmap(kMenuPictureSize)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied),
              normal);
  }
}

}  // namespace
}  // namespace wadorimina::shell
