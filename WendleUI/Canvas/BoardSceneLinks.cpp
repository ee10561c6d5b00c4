#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"

#include <QMetaObject>

// Link cards on the board: the preview asked for as their faces are built,
// and their spinners while it is fetched.
namespace wendle {

void BoardScene::linkContext(const FreeCard& card, FaceContext& context) {
    if (card.kind != FreeKind::link) return;
    context.fetching = model_.links().fetchingPreview().count(card.id) > 0;
    context.pictureLost = card.media && model_.pictures().unreadable(card.media->file);
}

void BoardScene::askPreview(const FreeCard& card, const FaceContext& context) {
    if (card.kind != FreeKind::link || context.readOnly || context.editing || forClients()) return;
    // Asked once the scene is done following: the answer may change what it follows.
    QMetaObject::invokeMethod(
        this, [this, card = card.id, board = board_] { model_.links().fetchPreview(card, board); },
        Qt::QueuedConnection);
}

void BoardScene::followFetching() {
    const std::set<QUuid>& fetching = model_.links().fetchingPreview();
    for (const auto* items : {&cards_, &children_})
        for (const CardItem* item : *items) {
            const FreeCard& card = item->card();
            if (card.kind != FreeKind::link) continue;
            const bool lost = card.media && model_.pictures().unreadable(card.media->file);
            if (item->context().fetching != (fetching.count(card.id) > 0) || item->context().pictureLost != lost)
                return follow();
        }
}

}  // namespace wendle
