/*
 * Dresses a box with an outline, three resize handles and a drag lift, as a child item of that
 * box. What shows depends on the last `Shown` value, whether the pointer is over the box, and
 * whether `rest_` holds a stacking order, which marks a drag. Each change of these is followed by
 * `follow()`, which places and shows the handles. A drag runs through repeated `hold` calls and
 * ends with one `letGo`.
 */
#include "WendleUI/Canvas/BoxChrome.h"

#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/HoverHelpItem.h"
#include "WendleUI/Canvas/LiftEase.h"

#include <QPainter>
#include <algorithm>
#include <QPainterPath>

namespace wendle {

namespace {

QRectF boxChromeRect(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

}  // namespace

BoxChrome::BoxChrome(QGraphicsItem* box)
    : QGraphicsItem(box), box_(*box),
      right_(new HoverHelpItem(Qt::SizeHorCursor, QString(), this)),
      bottom_(new HoverHelpItem(Qt::SizeVerCursor, QString(), this)),
      corner_(new HoverHelpItem(Qt::CrossCursor, CanvasWords::resizeBoxTip(), this)) {
    setAcceptedMouseButtons(Qt::NoButton);
    // The handles' outer halves keep the box under the pointer.
    setAcceptHoverEvents(true);
    // Over the content, so the handles' cursors win there.
    setZValue(10);
    follow();
}

// Defined here because the header only forward-declares `LiftEase`, and destroying `ease_` needs
// the full type.
BoxChrome::~BoxChrome() = default;

void BoxChrome::show(const Shown& shown, const CanvasLook& look) {
    if (shown == shown_ && look == look_) return;
    // The bounds come from `shown_.size`, so the scene must be told before the size is replaced.
    if (shown.size != shown_.size) prepareGeometryChange();
    shown_ = shown;
    look_ = look;
    follow();
    update();
}

void BoxChrome::setOver(bool over) {
    if (over == over_) return;
    over_ = over;
    follow();
    update();
}

bool BoxChrome::showsHandles() const { return shown_.editable && (over_ || shown_.active || held()); }

HoverHelpItem* BoxChrome::handle(BoxDrag::Grip grip) const {
    switch (grip) {
    case BoxDrag::Grip::right: return right_;
    case BoxDrag::Grip::bottom: return bottom_;
    case BoxDrag::Grip::corner: return corner_;
    case BoxDrag::Grip::body: break;
    }
    // The body has no handle item, so callers that dereference the result pass only the other
    // three grips.
    return nullptr;
}

void BoxChrome::follow() {
    const double w = shown_.size.width(), h = shown_.size.height();
    const bool handles = showsHandles();
    for (const BoxDrag::Grip grip : {BoxDrag::Grip::right, BoxDrag::Grip::bottom, BoxDrag::Grip::corner}) {
        HoverHelpItem* item = handle(grip);
        item->setArea(boxChromeRect(BoxDrag::handleArea(grip, w, h)));
        item->setVisible(handles);
    }
}

void BoxChrome::hold(const QRectF& live, bool lifted) {
    if (!rest_) {
        // Only the first call of a drag saves the order; a later one would save `kOnTop` and lose
        // the real value.
        rest_ = box_.zValue();
        // Out of its section's stacking, so nothing on the board lies over it.
        if (box_.parentItem()) box_.setParentItem(nullptr);
        box_.setZValue(BoxDrag::kOnTop);
    }
    // With no parent, the box's position is in scene points, as `live` is.
    box_.setPos(live.topLeft());
    show({live.size(), shown_.editable, shown_.active}, look_);
    // Needed even when `show` returns early: being held alone can make the handles visible.
    follow();
    if (lifted != lifted_) {
        lifted_ = lifted;
        liftEase().lift(lifted);
    } else if (ease_ && ease_->amount() != 0) {
        showLift(ease_->amount());  // the shadow follows a new size at once
    }
}

void BoxChrome::letGo(QGraphicsItem* home) {
    // Comes before the `rest_` check, so the lift eases down even if the box is not held.
    if (lifted_) {
        lifted_ = false;
        liftEase().lift(false);
    }
    if (!rest_) return;
    const double z = *rest_;
    // Cleared before `follow()`, which would otherwise still count the box as held and keep its
    // handles.
    rest_.reset();
    if (box_.parentItem() != home) box_.setParentItem(home);
    box_.setZValue(z);
    follow();
    update();
}

LiftEase& BoxChrome::liftEase() {
    // Made at the first lift or drop, so a box that is only resized gets none.
    if (!ease_) ease_ = std::make_unique<LiftEase>([this](double amount) { showLift(amount); });
    return *ease_;
}

void BoxChrome::showLift(double amount) {
    DragLift::showOn(box_, QRectF(QPointF(0, 0), shown_.size), kLiftScale,
                     {kShadowOpacity, kShadowRadius, kShadowDrop}, true, amount);
}

QRectF BoxChrome::boundingRect() const {
    const double out = std::max(kOutlineOut + kOutlineWidth, BoxDrag::kCornerOut + 1);
    return QRectF(QPointF(0, 0), shown_.size).adjusted(-out, -out, out, out);
}

QPainterPath BoxChrome::shape() const {
    // Only the handles: the box's own content takes the pointer elsewhere.
    QPainterPath path;
    // An empty shape lets the pointer through while the handles are hidden.
    if (!showsHandles()) return path;
    for (const BoxDrag::Grip grip : {BoxDrag::Grip::right, BoxDrag::Grip::bottom, BoxDrag::Grip::corner})
        path.addRect(handle(grip)->area());
    return path;
}

void BoxChrome::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!shown_.editable) return;
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), shown_.size);
    if (shown_.active || held()) {
        p.setPen(QPen(CanvasLook::pick(), kOutlineWidth));
        p.setBrush(Qt::NoBrush);
        // Stroked on the inside edge of a rectangle 3 points out from the box.
        const double at = kOutlineOut - kOutlineWidth / 2;
        // Here `at` is 3 - 1 = 2, so the 2-point line covers 1 to 3 points outside the box.
        p.drawRect(box.adjusted(-at, -at, at, at));
    }
    if (!showsHandles()) return;
    const QRectF square = boxChromeRect(BoxDrag::cornerSquare(shown_.size.width(), shown_.size.height()));
    p.setPen(QPen(CanvasLook::pick(), kCornerStroke));
    p.setBrush(look_.raised());
    // Inset by half the stroke, 0.75, to keep the line within the square.
    p.drawRect(square.adjusted(kCornerStroke / 2, kCornerStroke / 2, -kCornerStroke / 2, -kCornerStroke / 2));
}

}  // namespace wendle
