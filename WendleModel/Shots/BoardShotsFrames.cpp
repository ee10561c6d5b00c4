#include "Common/Log.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/CropJob.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

// A shot's frame: always a file of its own, made on the picture pool (a photo
// stored anew, a board picture's bytes copied), put on the shot once it has
// landed. The frame it replaces is given up; so is a new file no shot took.
namespace wendle {

namespace {

std::optional<MediaItem> currentFrame(const FeatureHost& host, const QUuid& shot, const QUuid& board) {
    const FeatureHost::BoardHandle b = host.boardHandle(board);
    if (!b) return std::nullopt;
    const auto at = ShotList::locate(shot, b->scenes);
    if (!at) return std::nullopt;
    return b->scenes[std::size_t(at->scene)].shots[std::size_t(at->shot)].frame;
}

PhotoIntake::Taken firstTakenFrame(const QFuture<PhotoIntake::Taken>& f) {
    return f.resultCount() ? f.resultAt(0) : PhotoIntake::Taken{};
}

}  // namespace

MediaItem BoardShots::fittedShotFrame(const MediaItem& item, double fileAspect) {
    if (item.edits && item.edits->crop) return item;
    const int turns = item.edits ? item.edits->quarterTurns() : 0;
    const bool flipped = item.edits && item.edits->flipped;
    const double a = PictureEdits(turns, flipped, std::nullopt).aspect(fileAspect);
    const double target = a < 1 ? 0.8 : 1.25;
    double w = 1, h = 1;
    if (a / target > 1)
        w = target / a;
    else
        h = a / target;
    MediaItem fitted = item;
    fitted.edits = PictureEdits(turns, flipped, std::vector<double>{(1 - w) * 0.5, (1 - h) * 0.5, w, h});
    fitted.aspect = fitted.edits->aspect(fileAspect);
    return fitted;
}

QFuture<PhotoIntake::Taken> BoardShots::photoMedia(const QString& photo) const {
    return PhotoIntake::importPhotos({PhotoIntake::Input{photo, {}}}, host_.storage());
}

QFuture<BoardShots::Landed> BoardShots::copyPicture(const MediaItem& picture) const {
    return QtConcurrent::run(&PictureReading::pool(), [picture, storage = host_.storage()]() -> Landed {
        if (!storage) return {};
        const std::optional<QByteArray> bytes = storage->mediaData(picture.file);
        if (!bytes) return {};
        try {
            MediaItem copy = picture;
            copy.id = QUuid::createUuid();
            copy.file = storage->saveMedia(*bytes, QFileInfo(picture.file).suffix());
            return {copy, PictureReading::naturalAspect(picture, storage->url(picture.file))};
        } catch (const std::exception& e) {
            qCWarning(lcModel) << "copying a picture for a shot's frame failed:" << e.what();
            return {};
        }
    });
}

void BoardShots::putShotFrame(const QUuid& shot, const MediaItem& media, const QUuid& board) {
    // Whatever set this frame, an answer still coming for the shot was asked
    // for before it: it lands nowhere.
    photoLandings_.supersede(shot);
    std::optional<QString> old;
    bool taken = false;
    // A step of its own, never folded into the typing in a note or box the
    // keyboard is still in when the frame lands.
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        Shot* found = shotIn(b, shot);
        if (!found) return;
        old = found->frame ? std::optional<QString>(found->frame->file) : std::nullopt;
        found->frame = media;
        taken = true;
    });
    // The change runs only on a board there to take it: else the new file is
    // used by nothing.
    if (!taken) return host_.giveUpFile(media.file);
    if (old && *old != media.file) host_.giveUpFile(*old);
}

BoardShots::Task BoardShots::landFrameFromPhoto(const QUuid& shot, const PhotoIntake::Input& photo, const QUuid& board,
                                                bool fitted, const QString& unreadable) {
    using Taken = PhotoIntake::Taken;
    return photoLandings_.landLatest<Taken>(
        this, PhotoIntake::importPhotos({photo}, host_.storage()), shot,
        [this, shot, board, fitted, unreadable](const QFuture<Taken>& f) {
            const Taken taken = firstTakenFrame(f);
            if (!taken.item)
                return host_.setProblem(taken.storeFailure ? WendleWords::couldNotSave(*taken.storeFailure) : unreadable);
            // A photo stored anew has no edits: its aspect is its file's.
            putShotFrame(shot, fitted ? fittedShotFrame(*taken.item, taken.item->aspect) : *taken.item, board);
        },
        [this](const QFuture<Taken>& f) {
            if (const Taken taken = firstTakenFrame(f); taken.item) host_.giveUpFile(taken.item->file);
        });
}

BoardShots::Task BoardShots::landFrameCopy(const QUuid& shot, const MediaItem& picture, const QUuid& board,
                                           const QString& unreadable) {
    return photoLandings_.landLatest<Landed>(
        this, copyPicture(picture), shot,
        [this, shot, board, unreadable](const QFuture<Landed>& f) {
            const Landed copy = f.resultCount() ? f.result() : Landed{};
            if (!copy.item) return host_.setProblem(unreadable);
            putShotFrame(shot, fittedShotFrame(*copy.item, copy.fileAspect), board);
        },
        [this](const QFuture<Landed>& f) {
            if (f.resultCount() && f.result().item) host_.giveUpFile(f.result().item->file);
        });
}

BoardShots::Task BoardShots::setShotFrame(const QUuid& shot, const QString& photo, const QUuid& board) {
    return landFrameFromPhoto(shot, PhotoIntake::Input{photo, {}}, board, false, WendleWords::photoUnreadable());
}

BoardShots::Task BoardShots::pasteShotFrame(const QUuid& shot, const QByteArray& picture, const QUuid& board) {
    return landFrameFromPhoto(shot, PhotoIntake::Input{{}, picture}, board, false, WendleWords::noPhotoOnClipboard());
}

BoardShots::Task BoardShots::dropShotFrame(const QUuid& shot, const QString& photo, double, const QUuid& board) {
    return landFrameFromPhoto(shot, PhotoIntake::Input{photo, {}}, board, true, WendleWords::photoUnreadable());
}

BoardShots::Task BoardShots::pickShotImage(const MediaItem& chosen, const ShotImagePick& pick) {
    setShotImagePick(std::nullopt);
    return landFrameCopy(pick.shotID, chosen, pick.boardID, WendleWords::pictureUnreadable());
}

void BoardShots::removeShotFrame(const QUuid& shot, const QUuid& board) {
    // A frame still coming for the shot was asked for before the removal: it lands nowhere.
    photoLandings_.supersede(shot);
    std::optional<QString> old;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        Shot* found = shotIn(b, shot);
        if (!found || !found->frame) return;
        old = found->frame->file;
        found->frame.reset();
    });
    if (old) host_.giveUpFile(*old);
    if (focusedShotFrame() == shot) host_.setActiveBox(std::nullopt);
}

void BoardShots::reframeShot(const QUuid& shot, double shape, const QUuid& board) {
    const std::optional<MediaItem> frame = currentFrame(host_, shot, board);
    if (!frame) return;
    CropJob job;
    job.boardID = board;
    job.picture = frame->id;
    job.shot = shot;
    job.shape = shape;
    host_.openCropJob(job);
}

BoardShots::Task BoardShots::setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job) {
    if (!job.shot) return Tasks::done();
    const std::optional<MediaItem> picture = job.newFrame ? job.newFrame : currentFrame(host_, *job.shot, job.boardID);
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!picture || !storage) return Tasks::done();
    // A frame that replaced the one the box was drawn on keeps no crop of it.
    if (!job.newFrame && picture->id != job.picture) return Tasks::done();
    std::optional<PictureEdits> kept = edits;
    if (kept && kept->isNone()) kept.reset();
    const MediaItem item = *picture;
    const QString path = storage->url(item.file);
    // The frame is one undo step at once, with the shape the stored aspect
    // gives, so an Undo right after it takes it back; the file's own shape,
    // read off this thread, then corrects the aspect of the frame with these
    // edits, on the board or in a kept undo step.
    const double stored = item.edits ? item.edits->unedited(item.aspect) : item.aspect;
    MediaItem framed = item;
    framed.edits = kept;
    framed.aspect = kept ? kept->aspect(stored) : stored;
    host_.clearLastRecord();
    // A new frame replaces the shot's; the same picture re-cropped keeps its file.
    if (job.newFrame) {
        putShotFrame(*job.shot, framed, job.boardID);
    } else {
        host_.update(job.boardID, [&](Board& b) {
            Shot* found = shotIn(b, *job.shot);
            if (found && found->frame && found->frame->id == item.id) found->frame = framed;
        });
    }
    return PictureReading::whenFileAspectDiffers(this, item, path, stored, [this, kept, item, job](double fileAspect) {
        const double aspect = kept ? kept->aspect(fileAspect) : fileAspect;
        const auto correct = [&](Board& b) {
            Shot* found = shotIn(b, *job.shot);
            if (found && found->frame && found->frame->id == item.id && found->frame->edits == kept)
                found->frame->aspect = aspect;
        };
        const FeatureHost::BoardHandle before = host_.boardHandle(job.boardID);
        host_.updateQuietly(job.boardID, correct);
        // Undone meanwhile, the frame stands only in a kept step: Redo brings it back in the file's shape.
        if (host_.boardHandle(job.boardID) == before) host_.updateKeptQuietly(job.boardID, correct);
    });
}

}  // namespace wendle
