#include "WendleUI/VideoPlayer/VideoPillItem.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wendle {

namespace {
QFont videoPillFont() { return planningFont(10, QFont::DemiBold); }
QSizeF videoPillSize(const QString& text) {
    const QFontMetricsF metrics(videoPillFont());
    return QSizeF(metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
}
}  // namespace

VideoPillItem::VideoPillItem(QGraphicsItem* parent) : QGraphicsItem(parent), size_(videoPillSize(QString())) {
    setAcceptedMouseButtons(Qt::NoButton);
    // Drawn once, not with every picture of the video beneath.
    setCacheMode(DeviceCoordinateCache);
}

void VideoPillItem::setText(const QString& text) {
    if (text == text_) return;
    prepareGeometryChange();
    text_ = text;
    size_ = videoPillSize(text_);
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
    painter->drawText(boundingRect(), Qt::AlignCenter, text_);
    painter->restore();
}

}  // namespace wendle
