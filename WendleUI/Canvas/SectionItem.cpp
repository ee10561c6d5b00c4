#include "WendleUI/Canvas/SectionItem.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace wendle {

namespace {
// Sections lie under every free card and line.
constexpr double kSectionLayer = -2'000'000;
}  // namespace

SectionItem::SectionItem(const BoardSection& section, const Rect& frame, std::size_t index, const CanvasLook& look)
    : section_(section), size_(frame.w(), frame.h()), look_(look) {
    setCacheMode(DeviceCoordinateCache);
    setPos(frame.minX(), frame.minY());
    setZValue(kSectionLayer + double(index));
}

bool SectionItem::show(const BoardSection& section, const Rect& frame, std::size_t index, bool picked,
                       const CanvasLook& look) {
    const QSizeF size(frame.w(), frame.h());
    if (section == section_ && size == size_ && pos() == QPointF(frame.minX(), frame.minY()) && picked == picked_ &&
        look == look_ && zValue() == kSectionLayer + double(index))
        return false;
    if (size != size_) prepareGeometryChange();
    section_ = section;
    size_ = size;
    picked_ = picked;
    look_ = look;
    setPos(frame.minX(), frame.minY());
    setZValue(kSectionLayer + double(index));
    update();
    return true;
}

QRectF SectionItem::boundingRect() const { return QRectF(QPointF(-2, -2), size_ + QSizeF(4, 4)); }

void SectionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF body(0, kStrip, size_.width(), size_.height() - kStrip);
    painter->setPen(QPen(look_.hairline(), 1));
    painter->setBrush(look_.raised());
    painter->drawRoundedRect(body, 10, 10);
    painter->setPen(look_.ink());
    painter->setFont(planningFont(15, QFont::Bold));
    const QRectF strip(0, 0, size_.width(), kStrip - 8);
    QString title = section_.title;
    if (!section_.items.empty()) title += QStringLiteral("  ") + QString::number(section_.items.size());
    painter->drawText(strip, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, int(size_.width())));
    painter->setPen(QPen(look_.hairline(), 1));
    painter->drawLine(QPointF(0, kStrip - 4), QPointF(size_.width(), kStrip - 4));
    if (picked_) {
        painter->setPen(QPen(CanvasLook::pick(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(QPointF(0, 0), size_).adjusted(-1, -1, 1, 1), 10, 10);
    }
}

}  // namespace wendle
