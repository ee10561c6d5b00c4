/*
 * Draws a text as bulleted lines, laying them out only when text, width or ink differ from the
 * last call and otherwise painting the kept documents.
 */
#include "WendleUI/Canvas/BulletWords.h"

#include "WendleUI/Canvas/FittedWords.h"
#include "WendleUI/Canvas/SectionPlaces.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

namespace wendle {

BulletWords::BulletWords() = default;

BulletWords::~BulletWords() = default;

void BulletWords::draw(QPainter& p, const QString& text, QPointF at, QSizeF room, const QColor& ink) {
    const QFontMetricsF metrics(SectionPlaces::wordsFont());
    const double bullet = metrics.horizontalAdvance(QStringLiteral("•")) + kTextBulletGap;
    const double width = room.width() - bullet;
    // The width is the room less the bullet and its gap, so a change of the room's height alone
    // reuses the layouts.
    if (text != text_ || width != width_ || ink != ink_) {
        text_ = text;
        width_ = width;
        ink_ = ink;
        lines_.clear();
        for (const QString& line : SectionPlaces::bulletLines(text)) {
            lines_.push_back(FittedWords::layOut(line, width, 1.0, ink));
            ++layouts_;
        }
    }
    double y = at.y();
    p.setFont(SectionPlaces::wordsFont());
    p.setPen(ink);
    for (const std::unique_ptr<QTextDocument>& line : lines_) {
        p.drawText(QPointF(at.x(), y + metrics.ascent()), QStringLiteral("•"));
        FittedWords::drawLaidOut(p, *line, QPointF(at.x() + bullet, y), 1.0, QSizeF(width, at.y() + room.height() - y));
        y += line->size().height() + kRowGap;
    }
}

}  // namespace wendle
