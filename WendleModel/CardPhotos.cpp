#include "WendleModel/Landing.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

// A card's own photo, from a file dropped on its well or from the clipboard.
// The picture is read, shrunk and stored on the picture pool as every photo
// taken in is; the card changes once that has landed, in one undo step.
namespace wendle {

namespace {

using Taken = PhotoIntake::Taken;

// The first free card with the id as the board holds it now.
std::optional<FreeCard> findCard(const WendleModel& model, const QUuid& card, const QUuid& board) {
    const WendleModel::BoardHandle shown = model.boardHandle(board);
    if (!shown) return std::nullopt;
    const auto found = std::find_if(shown->free.begin(), shown->free.end(), [&](const FreeCard& c) { return c.id == card; });
    if (found == shown->free.end()) return std::nullopt;
    return *found;
}

std::optional<QUuid> linkedShot(const WendleModel& model, const QUuid& card, const QUuid& board) {
    const auto found = findCard(model, card, board);
    return found ? found->shot : std::nullopt;
}

// The stored picture as the card's photo, one undo step. `widen`: a landscape
// picture makes an image card at least 300 wide. The picture it had leaves the
// cache and waits for quit; so does the new one when no card took it.
void putOnCard(WendleModel& model, const QUuid& card, const MediaItem& item, const QUuid& board, bool widen) {
    std::optional<QString> old;
    bool taken = false;
    model.clearLastRecord();
    model.update(board, [&](Board& b) {
        FreeCard* found = b.free.firstWhere([&](const FreeCard& c) { return c.id == card; });
        if (!found) return;
        old = found->media ? std::optional<QString>(found->media->file) : std::nullopt;
        found->media = item;
        if (widen && found->kind == FreeKind::image && item.aspect >= 1) found->width = std::max(found->width, 300.0);
        taken = true;
    });
    // The change is kept only when the board was there to take it (not away).
    const auto now = findCard(model, card, board);
    if (!taken || !now || !now->media || now->media->id != item.id) {
        model.addPendingRemoval(item.file);
        return;
    }
    if (old) {
        model.addPendingRemoval(*old);
        model.cache().remove(*old);
    }
}

Taken firstTaken(const QFuture<Taken>& f) { return f.resultCount() ? f.resultAt(0) : Taken{}; }

}  // namespace

WendleModel::Task WendleModel::setCardPhoto(const QUuid& card, const QUrl& photo, const QUuid& board) {
    onModelThread();
    if (const auto shot = linkedShot(*this, card, board)) {
        parts_->setShotFrame(*this, *shot, photo.toLocalFile(), board);
        return Tasks::done();
    }
    if (!photo.isLocalFile()) {
        setProblem(WendleWords::photoUnreadable());
        return Tasks::done();
    }
    const QFuture<Taken> work = PhotoIntake::importPhotos({PhotoIntake::Input{photo.toLocalFile(), {}}}, storage_);
    return landing<Taken>(this, work, [this, card, board](const QFuture<Taken>& f) {
        const Taken taken = firstTaken(f);
        if (!taken.item) {
            setProblem(taken.storeFailure ? WendleWords::couldNotSave(*taken.storeFailure) : WendleWords::photoUnreadable());
            return;
        }
        putOnCard(*this, card, *taken.item, board, false);
    });
}

std::optional<WendleModel::Task> WendleModel::pastePhoto(const QUuid& card, const QUuid& board, Pasteboard& pasteboard) {
    onModelThread();
    // Only the header is looked at here; the picture is decoded on the pool.
    std::optional<QByteArray> bytes = pasteboard.image();
    bool readable = false;
    if (bytes && !bytes->isEmpty()) {
        QBuffer buffer(&*bytes);
        buffer.open(QIODevice::ReadOnly);
        readable = QImageReader(&buffer).canRead();
    }
    if (!readable) {
        setProblem(WendleWords::noPhotoOnClipboard());
        return std::nullopt;
    }
    const QFuture<Taken> work = PhotoIntake::importPhotos({PhotoIntake::Input{{}, *bytes}}, storage_);
    return landing<Taken>(this, work, [this, card, board](const QFuture<Taken>& f) {
        const Taken taken = firstTaken(f);
        if (!taken.item) {
            setProblem(taken.storeFailure ? WendleWords::couldNotSave(*taken.storeFailure)
                                          : WendleWords::noPhotoOnClipboard());
            return;
        }
        const MediaItem& stored = *taken.item;
        if (const auto shot = linkedShot(*this, card, board)) {
            parts_->putShotFrame(*this, *shot, stored, board);
            return;
        }
        putOnCard(*this, card, stored, board, true);
    });
}

}  // namespace wendle
