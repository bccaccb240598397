// The pictures beside the words: colour emoji drawn by Qt from the Noto
// Color Emoji font. Without the font there are no pictures, and every
// picture label stays hidden.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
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

}  // namespace wadorimina::shell
