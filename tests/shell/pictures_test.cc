// Lines with pictures among their words, broken to fit a label.
#include "shell/pictures.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

#include "shell/kit.h"
#include "shell/look.h"

namespace wadorimina::shell {
namespace {

// The lines as the label draws them, and the widest of them.
struct Drawn {
  std::vector<std::string> lines;
  int widest = 0;
};

// Lays the text out in a document of its own, so the tests check the lines as drawn and not the
// markup that produces them.
Drawn Draw(const PictureLine& shown, const QFont& font) {
  QTextDocument doc;
  doc.setDefaultFont(font);
  // The document's default margin would be counted in the ideal width and in the height.
  doc.setDocumentMargin(0);
  if (shown.format == Qt::RichText) {
    doc.setHtml(shown.text);
  } else {
    doc.setPlainText(shown.text);
  }
  Drawn drawn;
  // Rounded up, so a line that is a fraction of a pixel too wide does not pass as fitting.
  drawn.widest = static_cast<int>(std::ceil(doc.idealWidth()));
  for (QString line :
       doc.toPlainText().split(QRegularExpression("[\n\u2028]"))) {
    // No-break spaces are turned back into plain ones, so the table can be written with ordinary
    // blanks, even where two stand together.
    drawn.lines.push_back(S(line.replace(QChar(0xA0), QLatin1Char(' '))));
  }
  return drawn;
}

TEST(BreakWithPictures, BreaksAfterCommasElseBetweenCharactersNeverInAPicture) {
  const QFont font = LabelFont();
  const QFontMetrics metrics(font);
  const int px = metrics.height() * 3 / 2;
  // Widths in the table are counted in あ, which keeps the cases independent of the font's size in
  // pixels. At 4, ten kana break into 4, 4 and 2.
  const int kana = metrics.horizontalAdvance(Q("あ"));
  struct {
    const char* name;
    const char* line;
    int width_in_kana;
    std::vector<const char*> lines;
    bool rich;  // only a line with pictures needs it
  } kCases[] = {
      {"fits", "ヒントだよ：いぬ、ねこ", 40, {"ヒントだよ：いぬ、ねこ"}, false},
      {"after the commas",
       "ヒントだよ：プラネタリウム（ぷらねたりうむ）、プリンス（ぷりんす）、"
       "プリン（ぷりん）",
       24,
       {"ヒントだよ：プラネタリウム（ぷらねたりうむ）、",
        "プリンス（ぷりんす）、プリン（ぷりん）"},
       false},
      {"a piece wider than the line",
       "あいうえおかきくけこ",
       4,
       {"あいうえ", "おかきく", "けこ"},
       false},
      {"pictures stay with their words",
       "ヒントだよ：🍮プリン（ぷりん）、🐈ねこ、🐶いぬ",
       18,
       {"ヒントだよ：🍮プリン（ぷりん）、", "🐈ねこ、🐶いぬ"},
       true},
      {"a picture of joined emoji is one",
       "👨‍👩‍👧かぞく、🇯🇵にっぽん",
       7,
       {"👨‍👩‍👧かぞく、", "🇯🇵にっぽん"},
       true},
      {"marks and blanks of the text stay as they are",
       "🍮<b>&amp;、  「ん」 で",
       40,
       {"🍮<b>&amp;、  「ん」 で"},
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int width = c.width_in_kana * kana;
    // In the comma case, at one あ a character, the first piece takes 23 of the 24 places. The next
    // needs 11 and moves down, where the last piece's 8 still fit beside it.
    const PictureLine shown = BreakWithPictures(Q(c.line), font, width, px);
    const Drawn drawn = Draw(shown, font);
    EXPECT_EQ(drawn.lines,
              std::vector<std::string>(c.lines.begin(), c.lines.end()));
    EXPECT_LE(drawn.widest, width);
    EXPECT_EQ(shown.format == Qt::RichText, c.rich);
  }
}

TEST(BreakWithPictures, PicturesAreDrawnTallerThanTheWords) {
  const QFont font = LabelFont();
  const int line = QFontMetrics(font).height();
  // The width of 1000 is meant to leave the text on one line, so the height measured below is that
  // of a single line with its picture.
  const PictureLine shown =
      BreakWithPictures(Q("ヒントだよ：🍮プリン"), font, 1000, line * 3 / 2);
  QTextDocument doc;
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  doc.setHtml(shown.text);
  // The picture is asked for at 1.5 lines; 1.4 leaves room for the whole-number division.
  EXPECT_GE(doc.size().height(), line * 1.4);
  EXPECT_TRUE(IsPictureCodePoint(U'🍮'));
  EXPECT_FALSE(IsPictureCodePoint(U'ん'));
  EXPECT_FALSE(IsPictureCodePoint(U'（'));
}

}  // namespace
}  // namespace wadorimina::shell
