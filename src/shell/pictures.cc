/*
 * Shows emoji as pictures, alone in a label or pixmap, or inside a line of text. Without the emoji
 * font the single pictures come out empty. For text, BreakWithPictures splits the line into runs
 * of text and of pictures, groups these into pieces that end at a comma, and fills lines with them
 * by measured width. Only a piece too wide for a line is cut further. The result is plain text or,
 * once there is a picture, HTML that names the emoji font.
 */
#include "shell/pictures.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <vector>

#include "shell/kit.h"

namespace wadorimina::shell {

bool PicturesAvailable() {
  // The list of families is read once; a font installed later counts only after a restart.
  static const bool available =
      QFontDatabase::families().contains(QString::fromUtf8(kPictureFamily));
  return available;
}

QFont PictureFont(QWidget* on, int px) {
  QFont font(QString::fromUtf8(kPictureFamily));
  const double dpi = on ? on->logicalDpiY() : 96.0;
  // Points for px at the widget's own resolution: 24 px at 96 dpi are 18 points. Without a widget,
  // or with a resolution of zero, 96 is assumed.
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
  // A px of 40 gives 80 pixels of pixmap, shown as 40 again through the ratio. The painter is
  // ended first, since the pixmap must not change under it.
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
  // Clearing also drops the name and the tip, or a screen reader would still announce the previous
  // word.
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

bool IsPictureCodePoint(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
         (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2B00 && c <= 0x2BFF) ||
         c == 0x3297 || c == 0x3299 || c == 0x200D || c == 0xFE0F ||
         c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

namespace {

// A run of text or of pictures.
struct Run {
  QString text;
  bool picture = false;
};
using Piece = std::vector<Run>;

// What only joins a picture stands as text where no picture went before.
bool JoinsOnly(char32_t c) {
  return c == 0x200D || c == 0xFE0F || c == 0x20E3 ||
         (c >= 0xE0020 && c <= 0xE007F);
}

// Walks code points, not QChars, since an emoji above U+FFFF takes two of those. A joiner belongs
// to a picture only after one: a digit followed by U+FE0F and U+20E3 stays text. Neighbouring
// pictures share one run.
std::vector<Run> RunsOf(const QString& line) {
  std::vector<Run> runs;
  for (char32_t c : line.toUcs4()) {
    const bool picture =
        IsPictureCodePoint(c) &&
        (!JoinsOnly(c) || (!runs.empty() && runs.back().picture));
    if (runs.empty() || runs.back().picture != picture) {
      runs.push_back({{}, picture});
    }
    runs.back().text += QString::fromUcs4(&c, 1);
  }
  return runs;
}

// Pieces that end after a comma: where a line may break.
std::vector<Piece> PiecesOf(const std::vector<Run>& runs) {
  std::vector<Piece> pieces(1);
  for (const Run& run : runs) {
    if (run.picture) {
      pieces.back().push_back(run);
      continue;
    }
    QString part;
    for (QChar ch : run.text) {
      part += ch;
      // The mark stays at the end of its piece: ねこ、いぬ gives ねこ、 and いぬ. Text left over stays in
      // the open piece, so a picture after it is kept with it.
      if (ch == QChar(0x3001) || ch == QChar(0xFF1A)) {  // 、 ：
        pieces.back().push_back({part, false});
        pieces.emplace_back();
        part.clear();
      }
    }
    if (!part.isEmpty()) pieces.back().push_back({part, false});
  }
  // A line that ends in a comma leaves an empty piece behind, and an empty line gives no pieces.
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

class Measure {
 public:
  Measure(const QFont& font, int picture_px)
      : text_(font), picture_(PictureFontAt(picture_px)) {}
  int operator()(const Run& run) const {
    return (run.picture ? picture_ : text_).horizontalAdvance(run.text);
  }
  int operator()(const Piece& piece) const {
    int width = 0;
    for (const Run& run : piece) width += (*this)(run);
    return width;
  }

 private:
  static QFont PictureFontAt(int px) {
    QFont font(QString::fromUtf8(kPictureFamily));
    // The same unit as the font-size written into the HTML, so that measuring uses the size shown;
    // Qt refuses a size below 1.
    font.setPixelSize(std::max(1, px));
    return font;
  }
  QFontMetrics text_;
  QFontMetrics picture_;
};

// A piece wider than a line, cut between its characters (a picture whole).
std::vector<Piece> CutToWidth(const Piece& piece, const Measure& measure,
                              int width) {
  std::vector<Piece> out(1);
  int used = 0;
  auto place = [&](const Run& run) {
    const int w = measure(run);
    // Testing used > 0 lets a character wider than the whole line stand alone instead of opening
    // an empty line before it.
    if (used > 0 && used + w > width) {
      out.emplace_back();
      used = 0;
    }
    if (!out.back().empty() && out.back().back().picture == run.picture) {
      out.back().back().text += run.text;
    } else {
      out.back().push_back(run);
    }
    used += w;
  };
  for (const Run& run : piece) {
    if (run.picture) {
      place(run);
      continue;
    }
    // Graphemes keep a letter and its combining marks together. toNextBoundary gives -1 at the
    // end, which stops the loop.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run.text);
    int start = 0;
    for (int end = graphemes.toNextBoundary(); end > 0;
         end = graphemes.toNextBoundary()) {
      place({run.text.mid(start, end - start), false});
      start = end;
    }
  }
  return out;
}

}  // namespace

PictureLine BreakWithPictures(const QString& line, const QFont& font, int width,
                              int picture_px) {
  const std::vector<Run> runs = RunsOf(line);
  bool pictures = false;
  for (const Run& run : runs) pictures = pictures || run.picture;
  const Measure measure(font, picture_px);

  std::vector<Piece> lines(1);
  int used = 0;
  for (const Piece& piece : PiecesOf(runs)) {
    const int w = measure(piece);
    // With a width of 100, pieces of 60, 30 and 40 make two lines: 60 + 30 fit, and 40 opens the
    // next.
    if (used > 0 && used + w > width) {
      lines.emplace_back();
      used = 0;
    }
    if (w <= width) {
      lines.back().insert(lines.back().end(), piece.begin(), piece.end());
      used += w;
      continue;
    }
    std::vector<Piece> cut = CutToWidth(piece, measure, width);
    if (!lines.back().empty()) lines.emplace_back();
    for (std::size_t i = 0; i < cut.size(); ++i) {
      if (i > 0) lines.emplace_back();
      lines.back() = cut[i];
    }
    // The last cut line stays open, so the next piece may follow on it.
    used = measure(lines.back());
  }

  PictureLine out;
  out.format = pictures ? Qt::RichText : Qt::PlainText;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0)
      out.text += pictures ? QStringLiteral("<br>") : QStringLiteral("\n");
    for (const Run& run : lines[i]) {
      if (!pictures) {
        out.text += run.text;
      } else if (run.picture) {
        out.text += QStringLiteral(
                        "<span style=\"font-family:'%1'; font-size:%2px\">%3"
                        "</span>")
                        .arg(QString::fromUtf8(kPictureFamily))
                        .arg(picture_px)
                        .arg(run.text.toHtmlEscaped());
      } else {
        // As the plain line shows them: rich text would fold the blanks.
        out.text += run.text.toHtmlEscaped().replace(QLatin1Char(' '),
                                                     QStringLiteral("&nbsp;"));
      }
    }
  }
  return out;
}

}  // namespace wadorimina::shell
