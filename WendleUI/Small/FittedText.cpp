#include "WendleUI/Small/FittedText.h"

#include <QFontMetricsF>

namespace wendle {

FittedText FittedText::fit(const QString& text, QFont font, double room, double smallest) {
    while (QFontMetricsF(font).horizontalAdvance(text) > room && font.pointSizeF() - 0.5 >= smallest)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, room))};
}

}  // namespace wendle
