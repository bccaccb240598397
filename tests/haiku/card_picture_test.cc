// The card as a file: a PNG of the card's size, painted in a Japanese face.
#include "haiku/card_picture.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QImageReader>

#include "support/temp_data_file.h"

namespace wadorimina::haiku {
namespace {

using namespace std::chrono_literals;

// Saves a poem as a PNG once for each season text, reads it back from disk, and checks its format,
// its size and that something is painted where LayOutCard puts the first glyph. A save into a
// folder that does not exist has to return false, and the card's font family has to be a Japanese
// one that is really installed.
TEST(CardPictureTest, SavesAPngOfTheCardsSize) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "card.png").string();
  for (const char* season : {"春", "夏", "秋", "冬", "新年", "(なし)"}) {
    const Poem poem{2026y / 12 / 20,
                    "ぽりん",
                    season,
                    {{{"雪だるま", "ゆきだるま"},
                      {"誕生日会", "たんじょうびかい"},
                      {"雪だるま", "ゆきだるま"}}}};
    ASSERT_TRUE(SaveCardPng(poem, path)) << season;
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(kCardWidth, kCardHeight));
    // Ink on the paper where the first character of the poem stands.
    const CardGlyph first = LayOutCard(poem).glyphs.front();
    bool inked = false;
    // The paper colour comes from the saved picture itself, at the horizontal centre and y = 34,
    // so the ink check does not depend on the season's colours.
    const QColor paper = image.pixelColor(kCardWidth / 2, 4 + 30);
    for (int dy = -10; dy <= 10 && !inked; ++dy) {
      for (int dx = -10; dx <= 10 && !inked; ++dx) {
        inked = image.pixelColor(static_cast<int>(first.x) + dx,
                                 static_cast<int>(first.y) + dy) != paper;
      }
    }
    EXPECT_TRUE(inked) << season;
  }
}

TEST(CardPictureTest, AFolderThatCannotBeWrittenSaysSo) {
  testing::TempDir dir;
  const Poem poem{2026y / 1 / 1, "ぽりん", "新年", {}};
  EXPECT_FALSE(SaveCardPng(poem, (dir.path() / "no" / "card.png").string()));
}

TEST(CardPictureTest, TheFaceIsAJapaneseOne) {
  const QString family = CardFontFamily();
  EXPECT_TRUE(family.contains(QStringLiteral("CJK JP")))
      << family.toStdString();
  // QFontInfo reports the font Qt really resolved, so a family silently replaced by a substitute
  // fails here.
  EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
}

}  // namespace
}  // namespace wadorimina::haiku
