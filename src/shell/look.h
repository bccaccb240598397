// The program's look, shared by every screen: a Japanese Gothic face at
// the sizes the screens use, and warm, friendly colours.
#pragma once

#include <QColor>
#include <QFont>

#include <QString>
#include <vector>

class QApplication;
class QComboBox;
class QWidget;
class QLabel;

namespace wadorimina::shell {

inline constexpr const char* kFontFamily = "Noto Sans CJK JP";
inline constexpr double kLabelPoints = 9.75;   // labels and text boxes
inline constexpr double kButtonPoints = 9.0;   // command buttons
inline constexpr double kFramePoints = 8.25;   // frame captions, credits
inline constexpr double kTitlePoints = 14.25;  // titles, bold

QFont LabelFont();
QFont ButtonFont();
QFont FrameFont();
QFont TitleFont();  // bold

// Colours.
inline const QColor kBackground{0xFF, 0xF7, 0xE6};  // cream
inline const QColor kInk{0x5A, 0x3E, 0x2B};         // warm brown text
inline const QColor kAccent{0xE8, 0x6A, 0x33};      // orange titles

// Application font (the Gothic face) and Qt's own Japanese translations,
// so that standard dialogs speak Japanese. Call once after QApplication.
void InstallAppLook(QApplication& app);

// Background, text colour and the rounded buttons of a screen; call from
// the screen's constructor after its controls exist.
void ApplyScreenLook(QWidget* screen);

// A centred bold title label in the accent colour.
void MakeTitle(QLabel* label);

// Fills a list with its rows and shows value. A value that is none of the
// rows is offered as well, so that saving without touching the list keeps it.
void OfferRowsAndSelect(QComboBox* list, const std::vector<QString>& rows,
                        const QString& value);

}  // namespace wadorimina::shell
