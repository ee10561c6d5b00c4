/*
 * Paints a faint full ring with a stronger arc over it, which a timer owned by the item moves on
 * and repaints.
 */
#include "WendleUI/Canvas/BusySpinner.h"

#include <QPainter>
#include <QPen>
#include <QTimer>

namespace wendle {

BusySpinner::BusySpinner(const QRectF& rect, QColor colour, QGraphicsItem* parent)
    : QGraphicsObject(parent), rect_(rect), colour_(colour), timer_(new QTimer(this)) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a turn, about 600 ms at this interval; the remainder
        // keeps the angle within 0 to 330.
        angle_ = (angle_ + 30) % 360;
        update();
    });
    timer_->start();
}

void BusySpinner::place(const QRectF& rect, QColor colour) {
    if (rect == rect_ && colour == colour_) return;
    // boundingRect() is built from rect_, so the scene has to be told before rect_ changes.
    prepareGeometryChange();
    rect_ = rect;
    colour_ = colour;
    update();
}

void BusySpinner::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor faint = colour_;
    faint.setAlphaF(0.25f);
    // Drawn one unit inside, the ring leaves room for the outer half of the 1.6 wide pen.
    const QRectF ring = rect_.adjusted(1, 1, -1, -1);
    painter->setPen(QPen(faint, 1.6));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    painter->setPen(QPen(colour_, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles run anticlockwise in sixteenths of a degree: this arc turns clockwise.
    painter->drawArc(ring, (90 - angle_) * 16, -100 * 16);
    painter->restore();
}

}  // namespace wendle
