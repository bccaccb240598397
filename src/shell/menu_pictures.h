// The pictures of the program, painted for it: the six menu buttons, the
// splash screen's face and the options screen's folder.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>
#include <QSize>

class QPainter;

namespace wadorimina::shell {

inline constexpr QSize kMenuPictureSize{64, 44};

// Draws one menu picture on a kMenuPictureSize canvas.
using MenuPainter = void (*)(QPainter&);
void PaintRules(QPainter& p);      // a clipboard with ticks
void PaintShiritori(QPainter& p);  // two speech bubbles
void PaintIdea(QPainter& p);       // a light bulb
void PaintHaiku(QPainter& p);      // a flower and a brush
void PaintNameTag(QPainter& p);    // a name tag
void PaintBook(QPainter& p);       // an open book with a plus

QIcon MenuPicture(MenuPainter paint);

// The warm brown line every picture of the program is drawn with, so that
// other pictures (the haiku cards') look of the same hand.
inline const QColor kPictureOutline{0x6B, 0x4A, 0x35};
QPen PictureOutline(double width = 1.6);

// The splash screen's friendly face.
QPixmap SplashPicture(int size);

// An open folder, 22 x 18, for the options screen's button without caption.
QPixmap FolderPicture();

}  // namespace wadorimina::shell
