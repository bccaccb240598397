// Paints a poem's card (card_layout.h) and saves it as a PNG picture.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "haiku/card_layout.h"

namespace wadorimina::haiku {

// Noto Serif CJK JP when it is installed, its Sans sister otherwise.
QString CardFontFamily();

QImage RenderCard(const CardLayout& card);

// False when the file could not be written.
bool SaveCardPng(const Poem& poem, const std::string& path);

}  // namespace wadorimina::haiku
