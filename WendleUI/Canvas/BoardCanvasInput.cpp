// The canvas's pointer: wheels, touchpads and pinches, panning drags, and the
// clicks, rubber band, double-clicks and line drawing on the empty board.
#include "WendleCore/Layout/Tidy.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Canvas/WriteUpButton.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>

namespace wendle {

namespace {

// A press that moves less than this (view points) is a click.
constexpr double kCanvasDragStart = 3;
// How far from 45 degrees a drawn line's end still snaps, in radians.
constexpr double kLineSnap = 0.12;

}  // namespace

void BoardCanvas::wheelEvent(QWheelEvent* event) {
    const bool precise = !event->pixelDelta().isNull();
    QPointF delta = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
    const QSizeF extent = scene_->extent();
    if (event->modifiers() & Qt::ControlModifier) {
        const double scale = PanZoom::wheelZoomScale(delta.y() != 0 ? delta.y() : delta.x(), precise);
        const QPointF offset = event->position() - QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0);
        const PanZoom::View view = PanZoom::zoomAbout(model_.camera(), model_.zoom(), scale, offset, extent);
        model_.setCamera(view.camera);
        model_.setZoom(view.zoom);
        // A box being dragged stays under the pointer at the new zoom.
        if (boxDrag_) followBox(event->position(), event->modifiers() & ~Qt::KeyboardModifiers(Qt::ControlModifier));
    } else {
        // A mouse wheel turned with Shift pans sideways.
        if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0) delta = QPointF(delta.y(), 0);
        model_.setCamera(PanZoom::wheelPan(model_.camera(), model_.zoom(), delta, precise, extent));
    }
    // A band being drawn reaches to what is now under the pointer.
    if (marquee_) stretchRubberBand(event->position());
    event->accept();
}

void BoardCanvas::pinch(QNativeGestureEvent* event) {
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        pinchStart_.reset();
        break;
    case Qt::ZoomNativeGesture: {
        if (!pinchStart_) {
            pinchStart_ = model_.zoom();
            pinchCamera_ = model_.camera();
            pinchAt_ = event->position();
            magnification_ = 1;
        }
        magnification_ += event->value();
        const double start = *pinchStart_;
        const double zoom = PanZoom::clampZoom(magnification_ * start);
        if (start > 0) {
            const QPointF e = pinchAt_ - QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0);
            model_.setCamera(PanZoom::clamp(
                {pinchCamera_.x + e.x() / start - e.x() / zoom, pinchCamera_.y + e.y() / start - e.y() / zoom},
                scene_->extent()));
        }
        model_.setZoom(zoom);
        break;
    }
    case Qt::EndNativeGesture:
        pinchStart_.reset();
        break;
    default:
        break;
    }
    event->accept();
}

std::optional<QUuid> BoardCanvas::thingAt(QPoint point) const {
    for (QGraphicsItem* item : items(point)) {
        if (auto* card = dynamic_cast<CardItem*>(item)) return card->card().id;
        if (auto* section = dynamic_cast<SectionItem*>(item)) return section->section().id;
        // A text box over a card takes the click for its section.
        if (auto* place = dynamic_cast<SectionTextItem*>(item); place && place->section())
            return place->section()->section().id;
        if (auto* line = dynamic_cast<LineItem*>(item)) return line->line().id;
        if (item == scene_->titleItem()) return QUuid();
    }
    return std::nullopt;
}

void BoardCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The keyboard leaves a control it reached with Tab ("Write it up", a
    // budget's, a shot's tile, the hero-video card) for a press anywhere else:
    // Space pans again.
    if (QGraphicsItem* control = scene_->focusItem();
        isControl(control) && !items(event->position().toPoint()).contains(control))
        control->clearFocus();
    const bool panning = event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_);
    if (panning) {
        panStart_ = model_.camera();
        panFrom_ = event->position();
        updateCursor();
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(event);
    const Point at = boardPoint(event->position());
    if (model_.lines().lineMode()) {
        drawing_ = std::pair{at, at};
        drawingSnapped_ = false;
        event->accept();
        return;
    }
    // A video's own buttons and scrub bar take their presses; its picture does not.
    if (PlayingVideoItem::takesPress(items(event->position().toPoint()))) return QGraphicsView::mousePressEvent(event);
    // So does a box's "Write it up".
    if (WriteUpButton::takesPress(items(event->position().toPoint()))) return QGraphicsView::mousePressEvent(event);
    const std::optional<QUuid> thing = thingAt(event->position().toPoint());
    if (thing && thing->isNull()) return QGraphicsView::mousePressEvent(event);  // the title takes it
    if (scene_->titleItem()->typing()) scene_->titleItem()->clearFocus();
    scene_->writing().pressElsewhere(mapToScene(event->position().toPoint()));
    // Handles reach past the edges of their card or line.
    if (!model_.isAway(board()) && (pressCardHandle(event) || pressLineHandle(event))) return;
    if (pressBox(event)) return;
    // A card lies over the corner handle of a section; the handle over the section's body.
    if (pressCard(event, thing) || pressSectionHandle(event) || pressTile(event) || pressHeroBox(event) ||
        pressShotGrid(event) || pressCallSheet(event) || pressBudget(event) || pressSection(event, thing) ||
        pressHeroCard(event))
        return;
    if (!thing) {
        pressAt_ = event->position();
        bandFrom_ = at;
        event->accept();
        return;
    }
    if (scene_->sectionItem(*thing)) {
        model_.sections().pickSection(*thing);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        model_.picking().toggleMarked(*thing);
    } else if (!model_.marked().count(*thing)) {
        model_.setMarked({});
        model_.setSelection(*thing);
        model_.setEditing(std::nullopt);
    }
    event->accept();
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The button went up where this window did not hear it: no drag follows,
    // nor does a press on a picture lift it once the pointer moves on.
    if (!(event->buttons() & Qt::LeftButton)) {
        letGoOfCardDrag();
        letGoOfOtherDrags();
    }
    // Nor does a panning drag, whichever button it was.
    if (panStart_ && !(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
        panStart_.reset();
        updateCursor();
    }
    if (dragBox(event) || dragTile(event) || dragSection(event) || dragCard(event) || dragLineEnd(event)) return;
    if (panStart_) {
        const QPointF moved = event->position() - panFrom_;
        const double zoom = model_.zoom();
        // Dragging pans within the board as it is now.
        model_.setCamera(PanZoom::clamp({panStart_->x - moved.x() / zoom, panStart_->y - moved.y() / zoom}, scene_->extent()));
        return;
    }
    const Point at = boardPoint(event->position());
    if (drawing_) {
        const auto snapped = LineSnap::snap(drawing_->first, at, event->modifiers() & Qt::ShiftModifier, kLineSnap);
        drawing_->second = snapped.point;
        drawingSnapped_ = snapped.snapped;
        viewport()->update();
        return;
    }
    if (pressAt_) {
        const QPointF moved = event->position() - *pressAt_;
        if (!marquee_ && std::hypot(moved.x(), moved.y()) < kCanvasDragStart) return;
        stretchRubberBand(event->position());
        return;
    }
    if (!thingAt(event->position().toPoint())) model_.viewport().setPointer(at);
    hoverHandle(event);
    QGraphicsView::mouseMoveEvent(event);
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (releaseBox(event) || releaseTile(event) || releaseSection(event) || releaseCard(event) || releaseLineEnd(event))
        return;
    if (panStart_ && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
        panStart_.reset();
        updateCursor();
        return;
    }
    if (drawing_ && event->button() == Qt::LeftButton) {
        const auto [from, to] = *drawing_;
        drawing_.reset();
        viewport()->update();
        model_.lines().addLine(from, to, scene_->heights(), board());
        return;
    }
    if (pressAt_ && event->button() == Qt::LeftButton) {
        pressAt_.reset();
        if (marquee_) {
            endRubberBand();
        } else {
            clearPicks();
        }
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void BoardCanvas::stretchRubberBand(QPointF viewportPoint) {
    const Point at = boardPoint(viewportPoint);
    marquee_ = QRectF(QPointF(std::min(bandFrom_.x, at.x), std::min(bandFrom_.y, at.y)),
                      QPointF(std::max(bandFrom_.x, at.x), std::max(bandFrom_.y, at.y)));
    scene_->setMarquee(marquee_, model_.zoom());
}

void BoardCanvas::endRubberBand() {
    const QRectF area = *marquee_;
    marquee_.reset();
    scene_->setMarquee(std::nullopt, model_.zoom());
    model_.picking().selectArea(Rect(area.x(), area.y(), area.width(), area.height()), scene_->heights(), board());
}

void BoardCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !model_.lines().lineMode() && !spaceHeld_ &&
        (doubleClickCard(event, thingAt(event->position().toPoint())) || doubleClickTile(event)))
        return;
    if (event->button() != Qt::LeftButton || model_.lines().lineMode() || spaceHeld_ || thingAt(event->position().toPoint()))
        return QGraphicsView::mouseDoubleClickEvent(event);
    pressAt_.reset();
    model_.cards().addCard(FreeKind::note, boardPoint(event->position()), board(), std::nullopt, true);
    event->accept();
}

void BoardCanvas::clearPicks() {
    model_.setSelection(std::nullopt);
    model_.setEditing(std::nullopt);
    model_.setMarked({});
    model_.setActiveBox(std::nullopt);
    model_.setPickedSection(std::nullopt);
    model_.setPickedShot(std::nullopt);
}

void BoardCanvas::updateCursor() {
    if (panStart_) {
        viewport()->setCursor(Qt::ClosedHandCursor);
    } else if (spaceHeld_) {
        viewport()->setCursor(Qt::OpenHandCursor);
    } else if (model_.lines().lineMode()) {
        viewport()->setCursor(Qt::CrossCursor);
    } else {
        viewport()->unsetCursor();
    }
}

}  // namespace wendle
