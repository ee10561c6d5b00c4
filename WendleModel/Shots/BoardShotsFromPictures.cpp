#include "WendleCore/Layout/ShotGrid.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleWords.h"

#include <QPromise>
#include <algorithm>
#include <memory>

// Pictures already on a board turned into shot-list material: a new shot
// framed by a picture, and a picture card let go over a shot tile. Both copy
// the picture to a file of its own first, so picture and frame stay apart.
namespace wendle {

QFuture<std::optional<QUuid>> BoardShots::makeShot(const MediaItem& from, const QUuid& board) {
    auto made = std::make_shared<QPromise<std::optional<QUuid>>>();
    made->start();
    photoLandings_.land<Landed>(this, copyPicture(from), [this, made, board](const QFuture<Landed>& f) {
        const Landed copy = f.resultCount() ? f.result() : Landed{};
        if (!copy.item) {
            host_.setProblem(WendleWords::pictureNotCopied());
            made->addResult(std::optional<QUuid>());
            made->finish();
            return;
        }
        Shot shot = Board::blankShot();
        shot.frame = copy.item;
        const FeatureHost::BoardHandle b = host_.boardHandle(board);
        const std::int64_t last = b && b->scenes.size() >= 2 ? std::int64_t(b->scenes.size()) - 1 : 0;
        bool taken = false;
        host_.clearLastRecord();  // a step of its own, whatever is being typed
        host_.update(board, [&](Board& changed) {
            ShotList::add(shot, last, changed.scenes);
            taken = true;
        });
        // No board took it (gone meanwhile, or away): the copy is used by nothing.
        if (!taken) host_.giveUpFile(copy.item->file);
        made->addResult(std::optional<QUuid>(shot.id));
        made->finish();
    });
    return made->future();
}

bool BoardShots::cardToShot(const QUuid& card, Point at, const QUuid& board) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b) return false;
    const FreeCard* found = b->free.firstWhere([&](const FreeCard& c) { return c.id == card; });
    if (!found || found->kind != FreeKind::image || !found->media) return false;
    return pictureToShot(*found->media, at, board);
}

bool BoardShots::pictureToShot(const MediaItem& picture, Point at, const QUuid& board) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    const std::optional<QUuid> shot = b ? ShotGrid::shotID(at, *b) : std::nullopt;
    if (!shot) return false;
    landFrameCopy(*shot, picture, board, WendleWords::pictureNotCopied());
    return true;
}

}  // namespace wendle
