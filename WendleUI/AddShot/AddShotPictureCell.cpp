/*
 * Draws a picture cell from the back to the front: well colour, cover, chosen frame with its
 * check, then the focus ring. It keeps no picture state of its own; the cell size, the picture,
 * its cover and the keyboard focus are read through the grid at each paint, and the chosen mark
 * comes from the model's selectedRole.
 */
#include "WendleUI/AddShot/AddShotPictureCell.h"

#include "WendleUI/AddShot/AddShotPictureGrid.h"
#include "WendleUI/AddShot/AddShotPictureList.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/Covers.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle {

// The grid is held by reference and must outlive the delegate; AddShotPictureGrid sees to that by
// making it as its own child.
AddShotPictureCell::AddShotPictureCell(const AddShotPictureGrid& grid, QObject* parent)
    : QStyledItemDelegate(parent), grid_(grid) {}

// The bare cell without the gap, which the grid adds through setGridSize.
QSize AddShotPictureCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return grid_.cell(); }

void AddShotPictureCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const MediaItem* picture = grid_.pictures().pictureAt(index.row());
    if (!picture) return;
    const QPalette& pal = option.palette;
    // The cell centred in its grid place, 16:9 at the column's width.
    const QSize size = grid_.cell();
    const QRect tile(option.rect.left() + (option.rect.width() - size.width()) / 2,
                     option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(), size.height());
    // The null return stands before this, so save and restore stay paired; the restore also drops
    // the clip, pens and render hints set below.
    painter->save();
    painter->setClipRect(tile);
    painter->fillRect(tile, Planning::well().in(pal));
    const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Asked for in device pixels, so it stays sharp on a dense screen: a 160 by 90 tile at ratio 2
    // asks for 320 by 180. A null image leaves the well showing, and the grid repaints when Covers
    // emits landed.
    const QImage image = grid_.covers().image(*picture, QSizeF(tile.size()) * dpr);
    if (!image.isNull()) {
        // Scaled to fill and centred, clipped to the cell.
        const QSizeF filled = QSizeF(image.size()).scaled(QSizeF(tile.size()), Qt::KeepAspectRatioByExpanding);
        // QRect::center is a whole pixel, and 0.5 moves to its middle: left 0 and width 151 give
        // 75, then 75.5. A square picture in a 160 by 90 tile is drawn 160 by 160 and loses 35 at
        // the top and at the bottom.
        const QRectF target(tile.center().x() + 0.5 - filled.width() / 2, tile.center().y() + 0.5 - filled.height() / 2,
                            filled.width(), filled.height());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image);
    }
    const QColor blue = Planning::systemBlue(pal);
    if (index.data(AddShotPictureList::selectedRole).toBool()) {
        painter->setPen(QPen(blue, 3));
        painter->setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half of its width of 3 keeps the frame
        // inside the clip.
        painter->drawRect(QRectF(tile).adjusted(1.5, 1.5, -1.5, -1.5));
        // The check in the top-right corner, 4 in.
        constexpr double mark = 18;
        // QRect::right is left + width - 1, hence the + 1: a tile from 0 and 220 wide has its
        // circle from 198 to 216.
        const QRectF circle(tile.right() + 1 - 4 - mark, tile.top() + 4, mark, mark);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(blue);
        painter->drawEllipse(circle);
        QPainterPath tick;
        tick.moveTo(circle.left() + mark * 0.28, circle.top() + mark * 0.52);
        tick.lineTo(circle.left() + mark * 0.44, circle.top() + mark * 0.68);
        tick.lineTo(circle.left() + mark * 0.74, circle.top() + mark * 0.34);
        painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    if (option.state & QStyle::State_HasFocus && grid_.hasFocus()) {
        // The keyboard's place: a thin ring the chosen frame's blue stands out from.
        QColor ring = blue;
        ring.setAlphaF(0.5f);
        painter->setPen(QPen(ring, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->restore();
}

}  // namespace wendle
