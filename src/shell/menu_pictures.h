// The pictures of the six menu buttons, painted for this program.
#pragma once

#include <QIcon>
#include <QSize>

namespace wadorimina::shell {

inline constexpr QSize kMenuPictureSize{64, 44};

// index 0..5 in the menu's order: shiritori rules, shiritori, haiku
// methods, haiku, options, word registration.
QIcon MenuPicture(int index);

// The splash screen's friendly face.
QPixmap SplashPicture(int size);

}  // namespace wadorimina::shell
