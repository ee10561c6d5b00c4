/*
 * Gathers what the shot list's pages need in two steps: the board handle and the settings are
 * taken on the calling thread, then the logo and the frames are read on the picture pool into the
 * same value. The map filled there is the one that frame and unreadFrames look in later, with
 * frameKey as the shared key. A picture that cannot be read is left out and does not fail the
 * print.
 */
#include "WendleUI/Preview/ShotListPrint.h"

#include "WendleMedia/PictureLook.h"
#include "WendleModel/Pictures/PictureCopy.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleModel.h"

#include <QtConcurrent/QtConcurrentRun>
#include <vector>

namespace wendle {

namespace {

// A frame is printed 96 points wide: this many pixels keep it sharp at 4×.
constexpr int kPrintedFrameSide = 384;

QImage printedPicture(const QString& path, const std::optional<PictureEdits>& edits, int side) {
    PictureCopy copy;
    // Edits that change nothing are dropped, so such a picture is read like an unedited one.
    copy.edits = edits && !edits->isNone() ? edits : std::nullopt;
    copy.step = side;
    return PictureReading::readScaledCopy(copy, path).image;
}

}  // namespace

QString ShotListPrint::frameKey(const MediaItem& media) {
    return media.file + u'|' + (media.edits ? media.edits->key() : QString());
}

QImage ShotListPrint::frame(const MediaItem& media) const {
    const auto found = frames.find(frameKey(media));
    return found == frames.end() ? QImage() : found->second;
}

int ShotListPrint::unreadFrames() const {
    int unread = 0;
    if (!board) return unread;
    // Counts shots, not files: one unreadable file used by three shots gives 3.
    for (const Shot& shot : board->shots())
        if (!shot.isBlank() && shot.frame && frame(*shot.frame).isNull()) ++unread;
    return unread;
}

QFuture<std::optional<ShotListPrint>> ShotListPrint::gather(WendleModel& model, const QUuid& board) {
    const WendleModel::BoardHandle handle = model.boardHandle(board);
    if (!handle) return QtFuture::makeReadyFuture(std::optional<ShotListPrint>());
    ShotListPrint print;
    print.board = handle;
    print.studio = model.settings();
    const std::shared_ptr<Storage> storage = model.storage();
    return QtConcurrent::run(&PictureReading::pool(), [print = std::move(print), storage]() mutable {
        // Without storage the print still goes out, with its board and settings but no pictures.
        if (!storage) return std::optional<ShotListPrint>(std::move(print));
        if (print.studio.logo)
            print.logo = printedPicture(storage->url(print.studio.logo->file), print.studio.logo->edits, 1600);
        for (const ShotScene& scene : print.board->scenes) {
            for (const Shot& shot : scene.shots) {
                if (!shot.frame || shot.frame->file.isEmpty()) continue;
                const QString key = frameKey(*shot.frame);
                // Shots sharing a file and edits use one picture. A failed read is not recorded,
                // so the next shot with that key tries again.
                if (print.frames.count(key)) continue;
                QImage picture = printedPicture(storage->url(shot.frame->file), shot.frame->edits, kPrintedFrameSide);
                if (!picture.isNull()) print.frames.emplace(key, std::move(picture));
            }
        }
        return std::optional<ShotListPrint>(std::move(print));
    });
}

}  // namespace wendle
