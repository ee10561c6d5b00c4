/*
 * Measures, shortens and draws one line of text on a rounded dark box. setText() does the font
 * work and stores the shortened text with its size, which boundingRect() and paint() then read
 * without measuring again. The same font function serves measuring and drawing, so the stored size
 * fits what is drawn.
 */
#include "WendleUI/VideoPlayer/VideoPillItem.h"

#include "VeskarUI/Kit/FittedText.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace wendle {

namespace {
QFont videoPillFont() { return planningFont(10, QFont::DemiBold); }
QSizeF videoPillSize(const QString& text) {
    const QFontMetricsF metrics(videoPillFont());
    // The padding is 6 on each side and 2 above and below.
    return QSizeF(metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
}
}  // namespace

VideoPillItem::VideoPillItem(QGraphicsItem* parent) : QGraphicsItem(parent), size_(videoPillSize(QString())) {
    setAcceptedMouseButtons(Qt::NoButton);
    // Drawn once, not with every picture of the video beneath.
    setCacheMode(DeviceCoordinateCache);
}

void VideoPillItem::setText(const QString& text, double widest) {
    // One line whatever breaks the name holds (a file name may hold one).
    const QString shown = QFontMetricsF(videoPillFont())
                              .elidedText(FittedText::oneLine(text), Qt::ElideMiddle,
                                          std::max(0.0, widest - videoPillSize(QString()).width()));
    // Both are compared, since the same text is cut differently when `widest` changes.
    if (text == text_ && shown == shown_) return;
    // This must come before size_ changes: the scene has to learn of it while boundingRect() still
    // gives the old area.
    prepareGeometryChange();
    text_ = text;
    shown_ = shown;
    size_ = videoPillSize(shown_);
    update();
}

QRectF VideoPillItem::boundingRect() const { return QRectF(QPointF(0, 0), size()); }

void VideoPillItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 128));
    painter->drawRoundedRect(boundingRect(), 5, 5);
    painter->setPen(Qt::white);
    painter->setFont(videoPillFont());
    painter->drawText(boundingRect(), Qt::AlignCenter | Qt::TextSingleLine, shown_);
    painter->restore();
}

}  // namespace wendle
