// The pictures beside the words: colour emoji drawn by Qt from the Noto
// Color Emoji font. Without the font there are no pictures, and every
// picture label stays hidden.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <Qt>
#include <string>

class QLabel;
class QWidget;

namespace wadorimina::shell {

inline constexpr const char* kPictureFamily = "Noto Color Emoji";

// Whether the emoji font is installed; asked once.
bool PicturesAvailable();

// The emoji font at px pixels tall at the normal text size, in points, so
// that the larger text enlarges it with everything else.
QFont PictureFont(QWidget* on, int px);

// The picture px pixels square, drawn at twice that for sharp screens and
// the larger text; a null pixmap for none.
QPixmap PicturePixmap(const std::string& picture, int px);

// A label that shows one picture at px pixels. It keeps its place while it
// has none, so that nothing beside it moves; without the font it is hidden.
QLabel* NewPictureLabel(QWidget* parent, const QString& name, int px);

// Shows picture (an emoji; empty: none) and names it for a screen reader
// after word.
void SetPicture(QLabel* label, const std::string& picture,
                const std::string& word);

// Whether c is drawn as a picture: the emoji blocks, and what joins the
// picture before it into one (joiners, variation selectors, keycaps, tags).
bool IsPictureCodePoint(char32_t c);

// A line of text with pictures among its words, as a label shows it.
struct PictureLine {
  QString text;
  Qt::TextFormat format = Qt::PlainText;
};

// line in font with its pictures drawn picture_px tall, broken into lines
// no wider than width: after its commas (、：), and a piece that is wider
// still between its characters, never inside a picture. Plain text when
// the line has no picture; rich text, its own characters escaped, when it
// has.
PictureLine BreakWithPictures(const QString& line, const QFont& font, int width,
                              int picture_px);

}  // namespace wadorimina::shell
