// The program's look, shared by every screen: a Japanese Gothic face at
// the sizes the screens use, and warm, friendly colours. Every colour of the
// screens is here; the pictures keep theirs (menu_pictures.cc), and the menu
// its rows' tints, beside their pictures (frm_menu.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QApplication;
class QLabel;
class QWidget;

namespace wadorimina::shell {

inline constexpr const char* kFontFamily = "Noto Sans CJK JP";
inline constexpr double kLabelPoints = 9.75;   // labels and text boxes
inline constexpr double kButtonPoints = 9.0;   // command buttons
inline constexpr double kFramePoints = 8.25;   // frame captions, credits
inline constexpr double kTitlePoints = 14.25;  // titles, bold
inline constexpr double kKeyPoints = 17.0;     // the hiragana board's keys
inline constexpr double kMarkKeyPoints = 24.0;  // its ゛ and ゜ on their circle

// The screens' spacing, one set for all, in pixels at the normal text size
// (the larger text scales them with everything else).
inline constexpr QMargins kScreenMargins{20, 14, 20, 14};  // window to controls
inline constexpr QMargins kSheetMargins{16, 10, 16, 10};   // sheet to controls
// A row of command buttons: each of one width, so that a row reads as one,
// and this far apart.
inline constexpr int kButtonWidth = 96;
inline constexpr int kButtonGap = 12;

QFont LabelFont();
QFont ButtonFont();
QFont FrameFont();
QFont TitleFont();  // bold
QFont KeyFont();
QFont MarkKeyFont();

// Colours.
inline const QColor kBackground{0xFF, 0xF7, 0xE6};  // cream
inline const QColor kInk{0x5A, 0x3E, 0x2B};         // warm brown text
inline const QColor kAccent{0xE8, 0x6A, 0x33};      // orange titles, focus
inline const QColor kPaper{0xFF, 0xFF, 0xFF};       // sheets, boxes, buttons
inline const QColor kSheetEdge{0xF3, 0xC2, 0x7E};   // sheets, buttons, lines
inline const QColor kGridLine{0xF3, 0xE2, 0xC4};
inline const QColor kButtonHover{0xFF, 0xF0, 0xD4};
inline const QColor kButtonPressed{0xFF, 0xE0, 0xA8};
inline const QColor kDisabledInk{0xB8, 0xA8, 0x98};
inline const QColor kDisabledEdge{0xE8, 0xDC, 0xC8};
inline const QColor kQuietInk{0x3B, 0x7D, 0xA8};  // soft blue: counts, asides
// The shiritori screen: the computer's bubble and the player's corner.
inline const QColor kBubbleEdge{0x9C, 0xCB, 0xEA};
inline const QColor kPlayerSheet{0xF2, 0xFA, 0xE8};
inline const QColor kPlayerEdge{0xB5, 0xDC, 0x8F};
inline const QColor kBoxEdge{0xC9, 0xB7, 0x9C};
inline const QColor kBoxDisabled{0xF4, 0xEF, 0xE6};
inline const QColor kBoxDisabledInk{0x9C, 0x8E, 0x7E};
// The hiragana board: every other column of the chart, and its mark keys.
inline const QColor kKeyColumnTint{0xFF, 0xF4, 0xD6};
inline const QColor kMarkKey{0xE3, 0xF0, 0xFF};
// The splash screen's progress bar, left to right.
inline const QColor kBarFrom{0xFF, 0xB3, 0x47};
inline const QColor kBarTo{0xFF, 0x7F, 0x50};

// "#rrggbb", for style sheets.
QString Css(const QColor& colour);

// Application font (the Gothic face) and Qt's own Japanese translations,
// so that standard dialogs speak Japanese. Call once after QApplication.
void InstallAppLook(QApplication& app);

// Background, text colour and the rounded buttons of a screen; call from
// the screen's constructor after its controls exist.
void ApplyScreenLook(QWidget* screen);

// A centred bold title label in the accent colour.
void MakeTitle(QLabel* label);

// The text colour of a label (or any widget's foreground).
void SetInk(QWidget* widget, const QColor& colour);

}  // namespace wadorimina::shell
