/*
 * Paints one picture cell and, when selected, its blue edge and check badge; sizeHint() adds the
 * spacing that paint() takes off again.
 */
#include "WendleUI/ShotGrid/PickCellDelegate.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle {

void PickCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    // Half the spacing comes off each side, so a 181 by 105 item leaves a 173 by 97 cell and
    // neighbours stand 8 apart.
    const QRectF cell = QRectF(option.rect).adjusted(kSpacing / 2.0, kSpacing / 2.0, -kSpacing / 2.0, -kSpacing / 2.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(cell, 6, 6);
    p.setClipPath(shape);
    p.fillRect(cell, Planning::well().in(option.palette));
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (!image.isNull()) {
        // Scaled to cover the cell and centred: a square picture becomes 173 by 173, and the clip
        // cuts 38 from its top and bottom.
        const QSizeF scaled = QSizeF(image.size()).scaled(cell.size(), Qt::KeepAspectRatioByExpanding);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(cell.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), image);
    }
    p.setClipping(false);
    if (option.state & QStyle::State_Selected) {
        const QColor blue = Planning::systemBlue(option.palette);
        p.setPen(QPen(blue, 3));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 3 point pen, so the whole edge lies inside the cell.
        p.drawRoundedRect(cell.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
        const QRectF badge(cell.right() - 26, cell.top() + 6, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(badge);
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({badge.center() + QPointF(-5, 0), badge.center() + QPointF(-1, 4),
                                  badge.center() + QPointF(5, -4)}));
    }
    p.restore();
}

QSize PickCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(kCellWidth + kSpacing, kCellHeight + kSpacing);
}

}  // namespace wendle
