/*
 * Paints one tile of the put column from the model's roles, with the fill and border first, then
 * the symbol or mark, then two lines of text and a drive's chevron. The driveRole flag selects the
 * layout here and the row height in sizeHint(), so both must agree on it.
 */
#include "VeskarUI/Sorting/DestinationRowDelegate.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/DestinationListModel.h"
#include "VeskarUI/Sorting/SortSymbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int driveHeight = 52;
constexpr int projectHeight = 50;
}  // namespace

void DestinationRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& pal = option.palette;
    const bool drive = index.data(DestinationListModel::driveRole).toBool();
    const bool chosen = index.data(DestinationListModel::chosenRole).toBool();
    const qreal scale = p->device()->devicePixelRatioF();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The bottom is drawn in further than the other sides, which leaves a gap between tiles inside
    // the row's own height: a drive row of 52 holds a tile of 47. The half pixels keep the
    // one-pixel border sharp.
    const QRectF tile = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -4.5);
    QPainterPath shape;
    shape.addRoundedRect(tile, 9, 9);
    QColor fill = chosen ? Look::pickedFill(pal) : Look::tileFill(pal);
    if (chosen) fill.setAlphaF(0.6);
    p->fillPath(shape, fill);
    QColor border = chosen ? Look::systemBlue(pal) : Look::ink(pal, 0.08);
    if (chosen) border.setAlphaF(0.6);
    // Set after the chosen colour so that focus wins: a chosen row with focus has the full blue
    // border, not the one at 0.6.
    if (option.state & QStyle::State_HasFocus) border = Look::systemBlue(pal);
    p->setPen(QPen(border, 1));
    p->drawPath(shape);

    const qreal mid = tile.center().y();
    qreal x = tile.left() + 10;
    if (drive) {
        const QString symbol = index.data(DestinationListModel::symbolRole).toString();
        p->drawPixmap(QPointF(x + 2, mid - 8), SortSymbols::draw(symbol, Look::ink(pal, Look::secondary), 16, scale));
        // The symbol's column and the gap after it; a project's narrower mark takes 16 + 10.
        x += 20 + 10;
    } else {
        const QColor markInk = chosen ? Look::systemBlue(pal) : Look::ink(pal, Look::secondary);
        p->drawPixmap(QPointF(x, tile.top() + 9),
                      SortSymbols::draw(chosen ? "largecircle.fill.circle" : "circle", markInk, 16, scale));
        x += 16 + 10;
    }
    // A drive gives up 18 more on the right, 12 for the chevron and 6 for a gap. In a tile 300
    // wide its text gets 300 - 40 - 28 = 232, and a project's gets 300 - 36 - 10 = 254.
    const qreal right = tile.right() - 10 - (drive ? 18 : 0);
    const qreal width = qMax(0.0, right - x);
    const QFont titleFont = Look::font(12.5, QFont::DemiBold);
    const QFont detailFont = Look::font(11);
    const QFontMetricsF tm(titleFont), dm(detailFont);
    // A drive's two lines are centred as one block: heights of 16 and 14 make 31 with the gap, so
    // they start 15.5 above the middle. A project's start level with the top of its mark.
    const qreal top = drive ? mid - (tm.height() + 1 + dm.height()) / 2 : tile.top() + 9;
    p->setFont(titleFont);
    p->setPen(Look::ink(pal));
    p->drawText(QRectF(x, top, width, tm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, width));
    p->setFont(detailFont);
    p->setPen(Look::ink(pal, Look::secondary));
    p->drawText(QRectF(x, top + tm.height() + 1, width, dm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                dm.elidedText(index.data(DestinationListModel::detailRole).toString(), Qt::ElideMiddle, width));
    if (drive)
        p->drawPixmap(QPointF(tile.right() - 10 - 12, mid - 6),
                      SortSymbols::draw("chevron.right", Look::ink(pal, Look::tertiary), 12, scale));
    // Gives the painter back with the pen, font and render hints it came with, as the view goes on
    // to use it for other rows.
    p->restore();
}

QSize DestinationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {option.rect.width(), index.data(DestinationListModel::driveRole).toBool() ? driveHeight : projectHeight};
}
