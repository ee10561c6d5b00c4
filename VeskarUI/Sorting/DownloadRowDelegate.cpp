/*
 * Paints one download row from left to right. paint() keeps a running x that each part moves on by
 * its own width and a gap of 9, and centres every part on the row's middle line. All that differs
 * between rows is read from the index's roles on each call, so the delegate holds no state and one
 * instance serves the whole list. sizeHint() gives the fixed height that the painted sizes are
 * fitted to.
 */
#include "VeskarUI/Sorting/DownloadRowDelegate.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/DownloadListModel.h"
#include "VeskarUI/Sorting/SortSymbols.h"

#include <QPainter>
#include <QPainterPath>

void DownloadRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& pal = option.palette;
    const bool on = index.data(DownloadListModel::tickedRole).toBool();
    const qreal scale = p->device()->devicePixelRatioF();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // One pixel comes off the top and bottom, so a row 44 high gets a fill 42 high and the fills
    // of two ticked neighbours don't touch.
    const QRectF row = QRectF(option.rect).adjusted(0, 1, 0, -1);
    if (on) {
        QColor fill = Look::pickedFill(pal);
        fill.setAlphaF(0.6);
        QPainterPath shape;
        shape.addRoundedRect(row, 7, 7);
        p->fillPath(shape, fill);
    }
    if (option.state & QStyle::State_HasFocus) {
        QColor ring = Look::systemBlue(pal);
        ring.setAlphaF(0.5);
        p->setPen(QPen(ring, 1.5));
        // The inset is half the pen's 1.5, which puts the ring's outer edge on the row's edge
        // instead of outside it.
        p->drawRoundedRect(row.adjusted(0.75, 0.75, -0.75, -0.75), 7, 7);
    }
    qreal x = row.left() + 8;
    const qreal mid = row.center().y();
    // The tick box.
    const QColor tickInk = on ? Look::systemBlue(pal) : Look::ink(pal, Look::secondary);
    p->drawPixmap(QPointF(x, mid - 8), SortSymbols::draw(on ? "checkmark.square.fill" : "square", tickInk, 16, scale));
    x += 16 + 9;
    // The kind tile.
    const QRectF tile(x, mid - 13, 26, 26);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 6, 6);
    p->fillPath(tileShape, Look::tileFill(pal));
    const QString symbol = index.data(DownloadListModel::symbolRole).toString();
    p->drawPixmap(QPointF(tile.center().x() - 7, tile.center().y() - 7),
                  SortSymbols::draw(symbol, Look::ink(pal, Look::secondary), 14, scale));
    // The text starts 68 from the row's left edge (8 + 16 + 9 + 26 + 9). With 8 kept free on the
    // right, a row 300 wide leaves it 224.
    x += 26 + 9;
    // The name and the detail line.
    const qreal width = row.right() - 8 - x;
    const QFont nameFont = Look::font(12.5, QFont::Medium);
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, width);
    p->setFont(nameFont);
    p->setPen(Look::ink(pal));
    // Name, gap of 1 and detail line of 14 are centred as one block: a name 15 high makes 30, so
    // it starts 15 above the middle.
    const qreal top = mid - (nameMetrics.height() + 1 + 14) / 2;
    p->drawText(QRectF(x, top, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    const QFont ageFont = Look::font(11);
    const QFontMetricsF ageMetrics(ageFont);
    const QString age = index.data(DownloadListModel::ageRole).toString();
    const QRectF detail(x, top + nameMetrics.height() + 1, width, 14);
    p->setFont(ageFont);
    p->setPen(Look::ink(pal, Look::secondary));
    p->drawText(detail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, age);
    // Only an invalid variant leaves the capsule out; an empty string is still valid and would
    // draw one without text.
    const QVariant site = index.data(DownloadListModel::siteRole);
    if (site.isValid()) {
        const QFont siteFont = Look::font(10, QFont::DemiBold);
        const QFontMetricsF siteMetrics(siteFont);
        const qreal left = x + ageMetrics.horizontalAdvance(age) + 5;
        // The 20 is the capsule's own padding of 12 plus the margin of 8. With the row's right
        // edge at 300 and left at 120, the text may take 160, the capsule 172, and it ends at 292.
        // A long age can push left past the edge, hence the floor of 0.
        const QString text = siteMetrics.elidedText(site.toString(), Qt::ElideRight, qMax(0.0, row.right() - left - 20));
        const QRectF capsule(left, detail.center().y() - (siteMetrics.height() + 2) / 2,
                             siteMetrics.horizontalAdvance(text) + 12, siteMetrics.height() + 2);
        QPainterPath capsuleShape;
        capsuleShape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        p->fillPath(capsuleShape, Look::tileFill(pal));
        // The pen set for the age still holds here, so the capsule's text has the same ink.
        p->setFont(siteFont);
        p->drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    p->restore();
}

QSize DownloadRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}
