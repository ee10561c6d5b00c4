/*
 * Fits one line of text to a width, either by shrinking the font first and then cutting what is
 * still too wide, or by cutting alone.
 */
#include "WendleUI/Small/FittedText.h"

#include <QFontMetricsF>

namespace wendle {

FittedText FittedText::fit(const QString& text, QFont font, double room, double smallest) {
    const auto tooWide = [&] { return QFontMetricsF(font).horizontalAdvance(text) > room; };
    // A font sized in points reports a pixel size of -1, so each kind steps in its own unit: 13 pt
    // with a smallest of 12 tries 12.5, then 12, then stops.
    if (font.pixelSize() > 0) {
        while (tooWide() && font.pixelSize() - 1 >= smallest) font.setPixelSize(font.pixelSize() - 1);
    } else {
        while (tooWide() && font.pointSizeF() - 0.5 >= smallest) font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, room))};
}

QString FittedText::elidedLine(const QString& text, const QFont& font, double room) {
    QString line = text;
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    return QFontMetricsF(font).elidedText(line, Qt::ElideRight, std::max(0.0, room));
}

}  // namespace wendle
