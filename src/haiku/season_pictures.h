// The small pictures of the seasons on the haiku cards, painted in the
// hand of the menu's pictures.
#pragma once

#include <QRectF>
#include <string>

class QPainter;

namespace wadorimina::haiku {

// 春 a tulip, 夏 a sunflower, 秋 a maple leaf, 冬 a snowman, 新年 the first
// sunrise over a mountain; any other season word a star.
void PaintSeasonPicture(QPainter& painter, const std::string& season,
                        const QRectF& box);

}  // namespace wadorimina::haiku
