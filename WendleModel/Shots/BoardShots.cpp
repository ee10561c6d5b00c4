/*
 * Keeps the requests the views show sheets for and looks up shots on a board. Each setter replaces
 * its request, then emits changed().
 */
#include "WendleModel/Shots/BoardShots.h"

#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleCore/Production/ShotList.h"

namespace wendle {

BoardShots::BoardShots(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

BoardShots::~BoardShots() = default;

Shot* BoardShots::shotIn(Board& board, const QUuid& shot) {
    const auto at = ShotList::locate(shot, board.scenes);
    // The pointer leads into the board's own lists, so use it before scenes or shots are added or
    // removed.
    return at ? &board.scenes[std::size_t(at->scene)].shots[std::size_t(at->shot)] : nullptr;
}

void BoardShots::setAddShot(std::optional<AddShotDraft> value) {
    addShot_ = std::move(value);
    // Sent even when the new value equals the old, as in the other setters.
    emit changed();
}

void BoardShots::setShotImagePick(std::optional<ShotImagePick> value) {
    shotImagePick_ = std::move(value);
    emit changed();
}

void BoardShots::setViewer(std::optional<Viewer> value) {
    viewer_ = std::move(value);
    emit changed();
}

void BoardShots::setAskDeleteShot(std::optional<QUuid> value) {
    askDeleteShot_ = value;
    emit changed();
}

std::optional<QUuid> BoardShots::focusedShotFrame() const {
    const std::optional<ActiveBox>& box = host_.activeBox();
    if (!box || box->typing) return std::nullopt;
    return ShotGridKeys::frameOf(box->key);
}

}  // namespace wendle
