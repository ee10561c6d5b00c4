// Files and images dropped on a picture section (references, moodboard,
// cut-downs) go into that section, in one undo step, wherever on its body they
// are let go; while they hover over it its empty slots are edged in blue.
#include "WendleModel/DroppedItems.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/SectionItem.h"

namespace wendle {

SectionItem* BoardCanvas::mosaicAt(QPoint viewportPoint) const {
    if (model_.isAway(board())) return nullptr;
    const QPointF at = mapToScene(viewportPoint);
    for (QGraphicsItem* under : items(viewportPoint)) {
        if (dynamic_cast<CardItem*>(under)) return nullptr;  // a card over the section takes it
        auto* section = dynamic_cast<SectionItem*>(under);
        if (!section) continue;
        // The topmost section answers.
        return isMosaic(section->section().kind) && !section->readOnly() && section->bodyContains(at) ? section : nullptr;
    }
    return nullptr;
}

void BoardCanvas::targetMosaic(SectionItem* item) {
    const QUuid id = item ? item->section().id : QUuid();
    if (id == mosaicTargeted_) return;
    if (SectionItem* old = mosaicTargeted_.isNull() ? nullptr : scene_->sectionItem(mosaicTargeted_)) old->setDropOn(false);
    mosaicTargeted_ = id;
    if (item) item->setDropOn(true);
}

bool BoardCanvas::dropOnMosaic(const DroppedItems& items, QPoint viewportPoint) {
    if (items.urls.isEmpty() && items.images.isEmpty()) return false;
    SectionItem* item = mosaicAt(viewportPoint);
    if (!item) return false;
    const QUuid section = item->section().id;
    if (!items.urls.isEmpty()) model_.drops().dropURLs(items.urls, board(), section);
    else model_.pictures().addPhotos({}, items.images, board(), section);
    return true;
}

}  // namespace wendle
