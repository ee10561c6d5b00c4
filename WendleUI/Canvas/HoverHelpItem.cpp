/*
 * Shapes an empty graphics item for hovering alone: it carries a cursor and a tooltip over a
 * settable area and paints nothing.
 */
#include "WendleUI/Canvas/HoverHelpItem.h"

namespace wendle {

HoverHelpItem::HoverHelpItem(Qt::CursorShape cursor, const QString& help, QGraphicsItem* parent) : QGraphicsItem(parent) {
    setCursor(cursor);
    setToolTip(help);
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemHasNoContents);
}

void HoverHelpItem::setArea(const QRectF& area) {
    if (area == area_) return;
    prepareGeometryChange();
    area_ = area;
}

}  // namespace wendle
