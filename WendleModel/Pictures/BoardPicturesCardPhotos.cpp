#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

// A card's own photo, from a file dropped on its well or from the clipboard.
// The picture is read, shrunk and stored on the picture pool as every photo
// taken in is; the card changes once that has landed, in one undo step.
namespace wendle {

namespace {

using TakenPhoto = PhotoIntake::Taken;

TakenPhoto firstTakenPhoto(const QFuture<TakenPhoto>& f) { return f.resultCount() ? f.resultAt(0) : TakenPhoto{}; }

}  // namespace

// The first free card with the id as the board holds it now.
std::optional<FreeCard> BoardPictures::cardOn(const QUuid& card, const QUuid& board) const {
    const FeatureHost::BoardHandle shown = host_.boardHandle(board);
    if (!shown) return std::nullopt;
    const auto found = std::find_if(shown->free.begin(), shown->free.end(), [&](const FreeCard& c) { return c.id == card; });
    if (found == shown->free.end()) return std::nullopt;
    return *found;
}

// The stored picture as the card's photo, one undo step. `widen`: a landscape
// picture makes an image card at least 300 wide. The picture it had is given
// up; so is the new one when no card took it.
void BoardPictures::putOnCard(const QUuid& card, const MediaItem& item, const QUuid& board, bool widen) {
    std::optional<QString> old;
    bool taken = false;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        FreeCard* found = b.free.firstWhere([&](const FreeCard& c) { return c.id == card; });
        if (!found) return;
        old = found->media ? std::optional<QString>(found->media->file) : std::nullopt;
        found->media = item;
        if (widen && found->kind == FreeKind::image && item.aspect >= 1) found->width = std::max(found->width, 300.0);
        taken = true;
    });
    // The change is kept only when the board was there to take it (not away).
    const auto now = cardOn(card, board);
    if (!taken || !now || !now->media || now->media->id != item.id) {
        host_.giveUpFile(item.file);
        return;
    }
    if (old) host_.giveUpFile(*old);
}

BoardPictures::Task BoardPictures::setCardPhoto(const QUuid& card, const QUrl& photo, const QUuid& board) {
    onThread();
    if (const auto found = cardOn(card, board); found && found->shot) {
        if (!photo.isLocalFile()) {
            host_.setProblem(WendleWords::photoUnreadable());
            return Tasks::done();
        }
        return shots_.setShotFrame(*found->shot, photo.toLocalFile(), board);
    }
    if (!photo.isLocalFile()) {
        host_.setProblem(WendleWords::photoUnreadable());
        return Tasks::done();
    }
    return landCardPhoto(card, board, PhotoIntake::importPhotos({PhotoIntake::Input{photo.toLocalFile(), {}}}, host_.storage()),
                         false);
}

std::optional<BoardPictures::Task> BoardPictures::pastePhoto(const QUuid& card, const QUuid& board, Pasteboard& pasteboard) {
    onThread();
    // Nothing of the bytes is read here: the intake decides on the pool
    // whether they are a picture, and says so when they are none.
    std::optional<QByteArray> bytes = pasteboard.image();
    if (!bytes || bytes->isEmpty()) {
        host_.setProblem(WendleWords::noPhotoOnClipboard());
        return std::nullopt;
    }
    // On a shot card the photo is the shot's frame, waiting with every other
    // answer for that frame.
    if (const auto found = cardOn(card, board); found && found->shot)
        return shots_.pasteShotFrame(*found->shot, *bytes, board);
    return landCardPhoto(card, board, PhotoIntake::importPhotos({PhotoIntake::Input{{}, *bytes}}, host_.storage()), true);
}

BoardPictures::Task BoardPictures::landCardPhoto(const QUuid& card, const QUuid& board, const QFuture<TakenPhoto>& work,
                                                 bool pasted) {
    return photoLandings_.landLatest<TakenPhoto>(
        this, work, card,
        [this, card, board, pasted](const QFuture<TakenPhoto>& f) {
            const TakenPhoto taken = firstTakenPhoto(f);
            if (!taken.item) {
                host_.setProblem(taken.storeFailure ? WendleWords::couldNotSave(*taken.storeFailure)
                                 : pasted           ? WendleWords::noPhotoOnClipboard()
                                                    : WendleWords::photoUnreadable());
                return;
            }
            putOnCard(card, *taken.item, board, pasted);
        },
        [this](const QFuture<TakenPhoto>& f) {
            // Asked for another photo before this one landed: its stored file is given up.
            if (const TakenPhoto taken = firstTakenPhoto(f); taken.item) host_.giveUpFile(taken.item->file);
        });
}

}  // namespace wendle
