#include "WendleUI/Canvas/SectionItem.h"

#include "WendleUI/Canvas/SectionBody.h"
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
    setAcceptHoverEvents(true);
    setPos(frame.minX(), frame.minY());
    setZValue(kSectionLayer + double(index));
}

bool SectionItem::show(const BoardSection& section, const Rect& frame, std::size_t index, bool picked,
                       const CanvasLook& look) {
    const QSizeF size(frame.w(), frame.h());
    if (live_) {
        // The drag's frame stays on screen until it ends.
        section_ = section;
        picked_ = picked;
        look_ = look;
        stored_ = QRectF(frame.minX(), frame.minY(), frame.w(), frame.h());
        storedZ_ = kSectionLayer + double(index);
        update();
        return true;
    }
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

void SectionItem::setLive(const std::optional<Rect>& live) {
    if (live && !live_) {
        stored_ = frame();
        storedZ_ = zValue();
    }
    const QRectF shown = live ? QRectF(live->minX(), live->minY(), live->w(), live->h()) : stored_;
    live_ = live;
    prepareGeometryChange();
    size_ = shown.size();
    setPos(shown.topLeft());
    setZValue(live ? kSectionLayer / 2 : storedZ_);
    update();
}

void SectionItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    over_ = true;
    update();
}

void SectionItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    over_ = false;
    update();
}

// The pick border 6 points out and the corner handle 6 points past the corner.
QRectF SectionItem::boundingRect() const { return QRectF(QPointF(-8, -8), size_ + QSizeF(16, 16)); }

void SectionItem::setReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    update();
}

QString SectionItem::count() const { return section_.items.empty() ? QString() : QString::number(section_.items.size()); }

void SectionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double width = size_.width();
    // The strip: title and picture count over a 2-point rule.
    painter->setPen(look_.ink());
    painter->setFont(planningFont(17, QFont::Bold, -0.4));
    const QFontMetricsF titleMetrics(painter->font());
    const QString title = titleMetrics.elidedText(section_.title, Qt::ElideRight, width);
    const double baseline = kStripRow - 4 - titleMetrics.descent();
    painter->drawText(QPointF(0, baseline), title);
    if (!section_.items.empty()) {
        painter->setPen(look_.dimInk());
        painter->setFont(planningFont(12));
        painter->drawText(QPointF(titleMetrics.horizontalAdvance(title) + 8, baseline), count());
    }
    painter->fillRect(QRectF(0, kStripRow - 2, width, 2), look_.ink());
    painter->translate(0, kStrip);
    SectionBody::paint(*painter, section_, QSizeF(width, std::max(0.0, size_.height() - kStrip)), look_, readOnly_);
    painter->translate(0, -kStrip);
    if (picked_ || live_) {
        painter->setPen(QPen(CanvasLook::pick(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(QPointF(0, 0), size_).adjusted(-6, -6, 6, 6));
    }
    if (over_ || live_) {
        const QRectF handle(size_.width() - 12, size_.height() - 12, 12, 12);
        painter->setPen(QPen(CanvasLook::pick(), 1.5));
        painter->setBrush(look_.raised());
        painter->drawRect(handle);
    }
}

}  // namespace wendle
