// The boxes of hero, cover and brief sections under the pointer: a click
// picks a box (a text box for typing), a drag moves it by its body or sizes it
// by its handles, snapping to the other boxes and the sections. Only the live
// frame changes while the pointer moves; the board is written once, when the
// drag ends somewhere else than it began.
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoxChrome.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"

#include <QMouseEvent>

namespace wendle {

namespace {

// The box that owns the topmost thing under the pointer, with its section's id.
struct BoxUnderPointer {
    SectionTextItem* text = nullptr;
    HeroVideoBox* video = nullptr;
    QUuid section;
    QString key;
    BoxChrome* chrome = nullptr;
    QRectF frame;  // scene points
};

std::optional<BoxUnderPointer> boxUnder(QGraphicsItem* top) {
    for (QGraphicsItem* up = top; up; up = up->parentItem()) {
        if (auto* text = dynamic_cast<SectionTextItem*>(up)) {
            if (!text->box() || !text->section()) return std::nullopt;
            return BoxUnderPointer{text, nullptr, text->section()->section().id, text->key(), text->chrome(),
                                   text->sceneFrame()};
        }
        if (auto* video = dynamic_cast<HeroVideoBox*>(up)) {
            const auto* section = dynamic_cast<const SectionItem*>(video->parentItem());
            if (!section) return std::nullopt;
            return BoxUnderPointer{nullptr, video, section->section().id, video->shown().key, video->chrome(),
                                   video->mapRectToScene(video->boundingRect())};
        }
    }
    return std::nullopt;
}

bool isActiveBox(const WendleModel& model, const QUuid& section, const QString& key) {
    const std::optional<ActiveBox>& active = model.activeBox();
    return active && active->section == section && active->key == key;
}

}  // namespace

bool BoardCanvas::pressBox(QMouseEvent* event) {
    if (scene_->readOnly() || model_.isAway(board())) return false;
    const QList<QGraphicsItem*> under = items(event->position().toPoint());
    if (under.isEmpty()) return false;
    const std::optional<BoxUnderPointer> box = boxUnder(under.front());
    if (!box || !box->chrome) return false;
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    const Point at = boardPoint(event->position());
    const WendleModel::BoardHandle shown = model_.boardHandle(board());
    if (!shown) return false;
    // A section's corner handle keeps its press, whatever box lies in that corner.
    for (const BoardSection& section : shown->sections) {
        const SectionItem* item = scene_->sectionItem(section.id);
        if (!item) continue;
        const QRectF f = item->frame();
        if (SectionDrag::onHandle(Rect(f.x(), f.y(), f.width(), f.height()), at)) return false;
    }
    std::optional<BoxDrag::Grip> grip;
    if (box->chrome->showsHandles())
        grip = BoxDrag::handleAt(Rect(box->frame.x(), box->frame.y(), box->frame.width(), box->frame.height()), at);
    if (!grip) {
        const std::optional<ActiveBox>& active = model_.activeBox();
        const bool typingHere = active && active->typing && isActiveBox(model_, box->section, box->key);
        // The words of the box being typed in take their own presses.
        if (box->text && typingHere && box->text->editor() &&
            box->text->editor()->contains(box->text->editor()->mapFromScene(scenePoint)))
            return false;
        // So do the buttons of a video's strip.
        if (box->video) {
            const QPointF inBox = box->video->mapFromScene(scenePoint);
            if (box->video->removeRect().contains(inBox) || box->video->findFramesRect().contains(inBox)) return false;
        }
    }
    boxDrag_.emplace(*shown, box->section, box->key, grip.value_or(BoxDrag::Grip::body), at);
    if (boxDrag_->invalid()) {
        boxDrag_.reset();
        return false;
    }
    boxPressAt_ = scenePoint;
    event->accept();
    return true;
}

bool BoardCanvas::dragBox(QMouseEvent* event) {
    if (!boxDrag_) return false;
    followBox(event->position(), event->modifiers());
    return true;
}

void BoardCanvas::followBox(QPointF viewportPoint, Qt::KeyboardModifiers modifiers) {
    const double tolerance = SectionSnap::reach(model_.zoom(), modifiers & Qt::ControlModifier);
    const bool wasStarted = boxDrag_->started();
    if (!boxDrag_->follow(boardPoint(viewportPoint), tolerance)) return;
    const PlacedBox& box = boxDrag_->box();
    // A box dragged before it was picked is picked, not typed in; the one typed in stays so.
    if (!wasStarted && !isActiveBox(model_, box.section, box.key)) BoxDrag::activate(model_, box.section, box.key, false);
    showBoxLive(true);
}

void BoardCanvas::showBoxLive(bool live) {
    const PlacedBox& box = boxDrag_->box();
    const Rect& f = boxDrag_->live();
    const QRectF frame(f.minX(), f.minY(), f.w(), f.h());
    const bool lifted = !boxDrag_->resizing();
    if (isVideoBoxKey(box.key)) {
        HeroVideoBoxes& videos = scene_->heroBoxes();
        if (!live) return videos.letGo();
        if (HeroVideoBox* item = videos.box(box.section, box.key)) videos.hold(*item, frame, lifted);
        return;
    }
    if (SectionTextItem* item = scene_->writing().place(box.section, box.key))
        item->setLive(live ? std::optional(frame) : std::nullopt, lifted);
}

bool BoardCanvas::releaseBox(QMouseEvent* event) {
    if (!boxDrag_ || event->button() != Qt::LeftButton) return false;
    followBox(event->position(), event->modifiers());
    showBoxLive(false);
    const BoxDrag drag = *boxDrag_;
    boxDrag_.reset();
    event->accept();
    const PlacedBox& box = drag.box();
    if (drag.started()) {
        if (const std::optional<Rect> frame = drag.result())
            model_.arranging().placeBox(box.key, box.section, *frame, drag.resizing(), board());
        return true;
    }
    if (!isVideoBoxKey(box.key)) {
        // A text box: typed in from the click, the caret where it fell.
        if (SectionTextItem* place = scene_->writing().place(box.section, box.key))
            scene_->writing().press(*place, boxPressAt_);
        return true;
    }
    BoxDrag::activate(model_, box.section, box.key, false);
    // The empty video box asks for the movie it is to show.
    const HeroVideoBox* item = scene_->heroBoxes().box(box.section, box.key);
    if (item && !item->isTile())
        scene_->heroBoxes().press(boxPressAt_, [this] { return askForMovie(CanvasWords::chooseHeroVideo()); });
    return true;
}

}  // namespace wendle
