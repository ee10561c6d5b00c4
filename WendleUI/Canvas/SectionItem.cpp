#include "WendleUI/Canvas/SectionItem.h"

#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/HoverHelpItem.h"
#include "WendleUI/Canvas/LiftEase.h"
#include "WendleUI/Canvas/SectionBody.h"
#include "WendleUI/Canvas/SectionDrag.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace wendle {

namespace {
// Sections lie under every free card and line.
constexpr double kSectionLayer = -2'000'000;
// The strip that moves the section, from its top.
constexpr double kGripHeight = 30;
}  // namespace

SectionItem::SectionItem(const BoardSection& section, const Rect& frame, std::size_t index, const CanvasLook& look)
    : section_(section), size_(frame.w(), frame.h()), look_(look),
      stripHelp_(new HoverHelpItem(Qt::OpenHandCursor, CanvasWords::sectionStripTip(), this)),
      handleHelp_(new HoverHelpItem(Qt::CrossCursor, CanvasWords::resizeTip(), this)) {
    setCacheMode(cachedMode());
    setAcceptHoverEvents(true);
    setFlag(ItemSendsGeometryChanges);
    setPos(frame.minX(), frame.minY());
    setZValue(kSectionLayer + double(index));
    // The handle lies over the words and pictures of the corner.
    handleHelp_->setZValue(1);
    placeHelp();
}

SectionItem::~SectionItem() {
    // The boxes go with the section; each lets go of it first.
    const std::vector<SectionTextItem*> boxes = std::move(riders_);
    for (SectionTextItem* box : boxes) {
        box->section_ = nullptr;
        delete box;
    }
}

QVariant SectionItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionHasChanged)
        for (SectionTextItem* box : riders_) box->followSection();
    return QGraphicsItem::itemChange(change, value);
}

LiftEase& SectionItem::liftEase() {
    if (!ease_) ease_ = std::make_unique<LiftEase>([this](double amount) { showLift(amount); });
    return *ease_;
}

void SectionItem::showLift(double amount) {
    DragLift::showOn(*this, QRectF(QPointF(0, 0), size_), kLiftScale, {kShadowOpacity, kShadowRadius, kShadowDrop}, true,
                     amount);
}

void SectionItem::placeHelp() {
    stripHelp_->setArea(QRectF(0, 0, size_.width(), kGripHeight));
    const double side = SectionDrag::kHandle, out = SectionDrag::kHandleOut;
    handleHelp_->setArea(QRectF(size_.width() + out - side, size_.height() + out - side, side, side));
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
        redraw();
        return true;
    }
    if (section == section_ && size == size_ && pos() == QPointF(frame.minX(), frame.minY()) && picked == picked_ &&
        look == look_ && zValue() == kSectionLayer + double(index))
        return false;
    if (size != size_) prepareGeometryChange();
    section_ = section;
    size_ = size;
    placeHelp();
    picked_ = picked;
    look_ = look;
    setPos(frame.minX(), frame.minY());
    setZValue(kSectionLayer + double(index));
    redraw();
    return true;
}

void SectionItem::setLive(const std::optional<Rect>& live, bool lifted) {
    if (live && !live_) {
        stored_ = frame();
        storedZ_ = zValue();
    }
    const QRectF shown = live ? QRectF(live->minX(), live->minY(), live->w(), live->h()) : stored_;
    const bool nowLifted = live && lifted;
    // A move that keeps the look only shifts the drawing already made.
    const bool resized = shown.size() != size_;
    const bool drawAnew = resized || live.has_value() != live_.has_value();
    live_ = live;
    if (resized) prepareGeometryChange();
    size_ = shown.size();
    setPos(shown.topLeft());
    setZValue(live ? kSectionLayer / 2 : storedZ_);
    if (nowLifted != lifted_) {
        lifted_ = nowLifted;
        liftEase().lift(lifted_);
    }
    if (!drawAnew) return;
    // The shadow follows a new size at once; the spring only eases its strength.
    if (ease_ && (resized || !lifted_)) showLift(ease_->amount());
    placeHelp();
    redraw();
}

void SectionItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    over_ = true;
    redraw();
}

void SectionItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    over_ = false;
    redraw();
}

// The pick border 6 points out and the corner handle 6 points past the corner;
// the lifted shadow is an item of its own.
QRectF SectionItem::boundingRect() const {
    return QRectF(QPointF(-8, -8), size_ + QSizeF(16, 16)).united(QRectF(0, 0, stripWidth(), kStripRow));
}

void SectionItem::setStripWidth(double width) {
    if (width == stripWidth_) return;
    prepareGeometryChange();
    stripWidth_ = width;
    redraw();
}

void SectionItem::setReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    // Read-only there is nothing to move or size: no hand, no cross, no help.
    stripHelp_->setVisible(!readOnly);
    handleHelp_->setVisible(!readOnly);
    redraw();
}

QGraphicsItem::CacheMode SectionItem::cachedMode() const {
    // A shots or budget section draws its strip alone (its grid or budget are
    // items of their own) and may be many screens tall: a picture of it would
    // cost more to keep and scroll than the strip costs to draw.
    const bool stripOnly = section_.kind == SectionKind::shots || section_.kind == SectionKind::budget;
    return stripOnly ? NoCache : DeviceCoordinateCache;
}

QString SectionItem::count() const { return section_.items.empty() ? QString() : QString::number(section_.items.size()); }

void SectionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double width = size_.width();
    // An uncached section many screens tall is drawn at every frame of a pan
    // over it: its strip's words are laid out only when the strip is in view.
    QRectF seen = option ? option->exposedRect : boundingRect();
    if (painter->hasClipping()) seen &= painter->clipBoundingRect();
    if (seen.intersects(QRectF(0, 0, stripWidth(), kStripRow))) {
        // With room for the title's accents and smoothing around it.
        const QRectF strip(-2, -6, stripWidth() + 4, kStripRow + 6);
        if (cacheMode() != NoCache || !strip_.paint(*painter, strip, [this](QPainter& q, const QRectF&) { paintStrip(q); }))
            paintStrip(*painter);
    }
    painter->translate(0, kStrip);
    SectionBody::paint(*painter, section_, QSizeF(width, std::max(0.0, size_.height() - kStrip)), look_, readOnly_, dropOn_);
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

void SectionItem::paintStrip(QPainter& p) const {
    QPainter* painter = &p;
    const double width = size_.width();
    // The strip: title and picture count over a 2-point rule.
    painter->setPen(look_.ink());
    painter->setFont(planningFont(17, QFont::Bold, -0.4));
    const QFontMetricsF titleMetrics(painter->font());
    const QFont countFont = planningFont(12);
    // The count keeps its room after the title, within the section's width.
    const double countRoom = section_.items.empty() ? 0 : QFontMetricsF(countFont).horizontalAdvance(count()) + 8;
    const QString title = titleMetrics.elidedText(section_.title, Qt::ElideRight, std::max(0.0, width - countRoom));
    const double baseline = kStripRow - 4 - titleMetrics.descent();
    painter->drawText(QPointF(0, baseline), title);
    if (!section_.items.empty()) {
        painter->setPen(look_.dimInk());
        painter->setFont(countFont);
        painter->drawText(QPointF(titleMetrics.horizontalAdvance(title) + 8, baseline), count());
    }
    painter->fillRect(QRectF(0, kStripRow - 2, stripWidth(), 2), look_.ink());
}

}  // namespace wendle
