/*
 * An item that takes keyboard focus for a drawn button and paints nothing but the focus ring;
 * place() decides where it lies and whether it is visible.
 */
#include "WendleUI/ShotGrid/ShotGridButton.h"

#include "WendleUI/ShotGrid/ShotGridTones.h"

#include <QPainter>

namespace wendle {

ShotGridButton::ShotGridButton(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setFlag(ItemIsFocusable);
    setAcceptedMouseButtons(Qt::NoButton);  // the canvas routes the presses
    // Hidden from the start, since a first place() with an empty area returns early.
    setVisible(false);
}

void ShotGridButton::place(const QRectF& area) {
    if (area == area_) return;
    prepareGeometryChange();
    area_ = area;
    if (area.isEmpty() && hasFocus()) clearFocus();
    setVisible(!area.isEmpty());
}

QPointF ShotGridButton::pressPoint() const { return mapToScene(area_.center()); }

// The ring reaches 1.25 out plus half its 1.5 pen, exactly 2.
QRectF ShotGridButton::boundingRect() const { return area_.adjusted(-2, -2, 2, 2); }

void ShotGridButton::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!hasFocus()) return;
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(shotGridBlue(), 1.5));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(area_.adjusted(-1.25, -1.25, 1.25, 1.25), 4, 4);
}

void ShotGridButton::focusInEvent(QFocusEvent* event) {
    QGraphicsItem::focusInEvent(event);
    // The ring depends on focus, so gaining or losing it needs a repaint.
    update();
}

void ShotGridButton::focusOutEvent(QFocusEvent* event) {
    QGraphicsItem::focusOutEvent(event);
    update();
}

}  // namespace wendle
