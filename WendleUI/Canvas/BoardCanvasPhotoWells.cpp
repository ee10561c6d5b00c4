// Files dropped on a card's photo well (image, talent and shot cards): the first photo among them
// becomes the card's picture. While files hover over the well it is pale blue;
// a drop of files none of which is a photo is refused and changes nothing.
#include "WendleModel/DroppedItems.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"

#include <QDropEvent>

namespace wendle {

CardItem* BoardCanvas::photoWellAt(QPoint viewportPoint) const {
    if (model_.isAway(board())) return nullptr;
    for (QGraphicsItem* under : items(viewportPoint)) {
        auto* card = dynamic_cast<CardItem*>(under);
        if (!card) continue;
        // The topmost card answers: a well covered by another card takes nothing.
        // Image, talent and shot cards have one.
        const auto well = card->photoWell();
        return well && well->contains(card->mapFromScene(mapToScene(viewportPoint))) ? card : nullptr;
    }
    return nullptr;
}

void BoardCanvas::targetWell(CardItem* item) {
    const QUuid id = item ? item->card().id : QUuid();
    if (id == wellTargeted_) return;
    if (CardItem* old = wellTargeted_.isNull() ? nullptr : scene_->cardItem(wellTargeted_)) old->setPhotoDrop(false);
    wellTargeted_ = id;
    if (item) item->setPhotoDrop(true);
}

bool BoardCanvas::dropOnWell(const DroppedItems& items, QDropEvent* event) {
    if (items.urls.isEmpty()) return false;
    CardItem* item = photoWellAt(event->position().toPoint());
    if (!item) return false;
    for (const QUrl& url : items.urls) {
        if (!FileKinds::isFile(url, FileKinds::Kind::photo)) continue;
        model_.pictures().setCardPhoto(item->card().id, url, board());
        return true;
    }
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return true;
}

}  // namespace wendle
