// Drawing a screen larger: fonts, the sizes controls were given and the
// layout's gaps grow together, come back exactly, and the window stays on
// the smallest screen.
#include "shell/screen_scale.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "shell/text_scale.h"

namespace wadorimina::shell {
namespace {

// A small window with one example of each thing that scales: a label with its own font, one with
// the inherited font, a frame with given sizes, an icon and two layouts. The widgets all have root
// above them, so the plain pointers are valid as long as root lives.
struct Window {
  Window(int frame_width = 300) {
    root = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(8);
    // Ties the window to the size its layout asks for, so it follows when the contents grow or
    // shrink.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    title = new QLabel(QStringLiteral("タイトル"), root.get());
    QFont big = title->font();
    big.setPointSizeF(14.25);
    title->setFont(big);
    plain = new QLabel(QStringLiteral("ふつうの文字"), root.get());
    frame = new QFrame(root.get());
    // A fixed width sets both the minimum and the maximum, while the next line sets a minimum
    // height alone.
    frame->setFixedWidth(frame_width);
    frame->setMinimumHeight(40);
    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(4, 4, 4, 4);
    button = new QPushButton(QStringLiteral("OK"), frame);
    button->setIconSize(QSize(16, 12));
    inner->addWidget(button);
    layout->addWidget(title);
    layout->addWidget(plain);
    layout->addWidget(frame);
    root->adjustSize();
  }
  std::unique_ptr<QWidget> root;
  QLabel* title;
  QLabel* plain;
  QFrame* frame;
  QPushButton* button;
};

class ScreenScaleTest : public ::testing::Test {
 protected:
  // The scale outlives a single window, so it goes back to 1 for the next test. The test's own
  // windows are gone by now, hence the empty list.
  ~ScreenScaleTest() override { SetScreenScale(1.0, {}); }
};

TEST_F(ScreenScaleTest, AtTheDesignedSizesNothingChanges) {
  Window w;
  const QSize before = w.root->size();
  const double plain = w.plain->font().pointSizeF();
  ApplyScreenScale(w.root.get());
  EXPECT_EQ(w.root->size(), before);
  EXPECT_DOUBLE_EQ(w.plain->font().pointSizeF(), plain);
}

TEST_F(ScreenScaleTest, EverythingGrowsTogetherAndComesBack) {
  Window w;
  const QSize before = w.root->size();
  const double plain = w.plain->font().pointSizeF();
  SetScreenScale(1.25, {w.root.get()});
  EXPECT_DOUBLE_EQ(w.title->font().pointSizeF(), 14.25 * 1.25);
  EXPECT_DOUBLE_EQ(w.plain->font().pointSizeF(), plain * 1.25);
  EXPECT_DOUBLE_EQ(w.button->font().pointSizeF(), plain * 1.25);
  // The given sizes times 1.25: 300 gives 375, 40 gives 50, and the 16 by 12 icon becomes 20 by
  // 15. The margin of 10 would be 12.5 and is rounded to 13.
  EXPECT_EQ(w.frame->minimumWidth(), 375);
  EXPECT_EQ(w.frame->maximumWidth(), 375);
  EXPECT_EQ(w.frame->minimumHeight(), 50);
  EXPECT_EQ(w.button->iconSize(), QSize(20, 15));
  EXPECT_EQ(w.root->layout()->contentsMargins(), QMargins(25, 13, 25, 13));
  EXPECT_GT(w.root->width(), before.width());
  EXPECT_GT(w.root->height(), before.height());

  // Twice at the same scale is the same, and back at 1 is as built.
  SetScreenScale(1.25, {w.root.get()});
  // Scaling the current size again would give 14.25 * 1.5625, so the factor has to be applied to
  // the size as built.
  EXPECT_DOUBLE_EQ(w.title->font().pointSizeF(), 14.25 * 1.25);
  SetScreenScale(1.0, {w.root.get()});
  EXPECT_DOUBLE_EQ(w.title->font().pointSizeF(), 14.25);
  EXPECT_DOUBLE_EQ(w.plain->font().pointSizeF(), plain);
  EXPECT_EQ(w.frame->maximumWidth(), 300);
  EXPECT_EQ(w.root->layout()->contentsMargins(), QMargins(20, 10, 20, 10));
  EXPECT_EQ(w.root->size(), before);
}

TEST_F(ScreenScaleTest, AWindowThatWouldNotFitGrowsLess) {
  // The width left for the contents on the smallest screen once the window's frame is taken off.
  const int room = kSmallestScreenWidth - kWindowFrameWidth;
  Window wide(room - 200);  // fits as built, not a quarter larger
  SetScreenScale(1.25, {wide.root.get()});
  EXPECT_LE(wide.root->width(), room);
  // As built the window is room - 200 wide plus margins of 20 on both sides. Being wider than that
  // shows that it did grow, though by less than asked.
  EXPECT_GT(wide.root->width(), room - 200 + 40);
  // The second window is built fresh and never scaled, so its font has the size to compare with.
  EXPECT_GT(wide.plain->font().pointSizeF(),
            Window().plain->font().pointSizeF());
}

}  // namespace
}  // namespace wadorimina::shell
