#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PictureReading.h"

#include <QtConcurrent/QtConcurrentRun>

// Crop-and-turn requests and the picture edits they store. A picture's file is
// never changed: turns, the mirror and the crop are numbers on its MediaItem,
// and its aspect always holds the shape after them.
namespace wendle {

namespace {

// The longest side of the picture the crop sheet shows.
constexpr int kSheetLongest = 1600;

}  // namespace

void BoardPictures::setCropJob(std::optional<CropJob> value) {
    onThread();
    cropJob_ = std::move(value);
    emit changed();
}

void BoardPictures::cropPicture(const QUuid& picture, const QUuid& board) {
    CropJob job;
    job.boardID = board;
    job.picture = picture;
    setCropJob(job);
}

std::optional<MediaItem> BoardPictures::picture(const QUuid& picture, const QUuid& board) const {
    onThread();
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b) return std::nullopt;
    if (const auto at = locatePicture(picture, *b)) return b->sections[at->first].items[at->second];
    for (const FreeCard& card : b->free)
        if (card.media && card.media->id == picture) return card.media;
    return std::nullopt;
}

std::optional<MediaItem> BoardPictures::shotFramePicture(const CropJob& job) const {
    onThread();
    if (job.newFrame) return job.newFrame;
    const FeatureHost::BoardHandle b = host_.boardHandle(job.boardID);
    if (!b || !job.shot) return std::nullopt;
    for (const Shot& shot : b->shots())
        if (shot.id == *job.shot) return shot.frame;
    return std::nullopt;
}

QFuture<QImage> BoardPictures::readSheetPicture(const MediaItem& item) {
    onThread();
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!storage) return QtFuture::makeReadyFuture(QImage());
    const QString path = storage->url(item.file);
    const auto read = [path] { return PictureReading::readUprightAtMost(path, kSheetLongest); };
    return readWhenStored(item.file, read);
}

BoardPictures::Task BoardPictures::setEdits(std::optional<PictureEdits> edits, const QUuid& picture, const QUuid& board) {
    onThread();
    const std::optional<MediaItem> found = this->picture(picture, board);
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!found || !storage) return Tasks::done();
    if (edits && edits->isNone()) edits.reset();
    const QString path = storage->url(found->file);
    const MediaItem item = *found;
    // The edits are one undo step at once, with the shape the stored aspect
    // gives, so an Undo right after them takes them back; the file's own shape,
    // read off this thread, then corrects the aspect wherever these edits stand,
    // on the board or in a kept undo step.
    const auto eachCopy = [picture](Board& b, const std::function<bool(const MediaItem&)>& which,
                                    const std::function<void(MediaItem&)>& edit) {
        if (const auto at = locatePicture(picture, b); at && which(b.sections[at->first].items[at->second]))
            edit(b.sections[at->first].items[at->second]);
        b.free.editWhere([&](const FreeCard& card) { return card.media && card.media->id == picture && which(*card.media); },
                         [&](FreeCard& card) { edit(*card.media); });
    };
    const double stored = item.edits ? item.edits->unedited(item.aspect) : item.aspect;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        eachCopy(b, [](const MediaItem&) { return true; }, [&](MediaItem& m) {
            m.edits = edits;
            m.aspect = edits ? edits->aspect(stored) : stored;
        });
    });
    const QString file = item.file;
    return PictureReading::whenFileAspectDiffers(this, item, path, stored, [this, edits, board, eachCopy, file](double own) {
        const double aspect = edits ? edits->aspect(own) : own;
        const auto correct = [&](Board& b) {
            // Only the copies still showing the file read: a photo dropped on the
            // picture meanwhile has the shape of its own file.
            eachCopy(b, [&](const MediaItem& m) { return m.edits == edits && m.file == file; },
                     [&](MediaItem& m) { m.aspect = aspect; });
        };
        const FeatureHost::BoardHandle before = host_.boardHandle(board);
        host_.updateQuietly(board, correct);
        // Undone meanwhile, the edits stand only in a kept step: Redo brings them back in the file's shape.
        if (host_.boardHandle(board) == before) host_.updateKeptQuietly(board, correct);
    });
}

BoardPictures::Task BoardPictures::setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job) {
    onThread();
    return shots_.setShotFrameEdits(edits, job);
}

}  // namespace wendle
