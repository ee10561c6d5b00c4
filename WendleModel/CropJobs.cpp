/*
 * Keeps the crop sheet's current job and stores the edits it ends in. cropPicture publishes a job,
 * picture or shotFramePicture finds the item it is about, and readSheetPicture reads the image to
 * show. setEdits then needs the file's natural aspect, so it reads that on the picture pool and
 * changes the board only when the answer lands.
 */
#include "WendleModel/Landing.h"
#include "WendleModel/PictureReading.h"
#include "WendleModel/WendleModel.h"

#include <QtConcurrent/QtConcurrentRun>

// Crop-and-turn requests and the picture edits they store. A picture's file is
// never changed: turns, the mirror and the crop are numbers on its MediaItem,
// and its aspect always holds the shape after them.
namespace wendle {

namespace {

// The longest side of the picture the crop sheet shows.
constexpr int kSheetLongest = 1600;

}  // namespace

const std::optional<CropJob>& WendleModel::cropJob() const {
    onModelThread();
    return cropJob_;
}

void WendleModel::setCropJob(std::optional<CropJob> value) {
    onModelThread();
    publish(cropJob_, std::move(value), Field::cropJob);
}

// The job names just a board and a picture and keeps its other members at their defaults. Neither
// is looked up here, so a stale id shows only when the picture is fetched.
void WendleModel::cropPicture(const QUuid& picture, const QUuid& board) {
    onModelThread();
    CropJob job;
    job.boardID = board;
    job.picture = picture;
    setCropJob(job);
}

// Looks through the sections first and the free cards after. The caller gets a copy, so changing
// it does not change the board.
std::optional<MediaItem> WendleModel::picture(const QUuid& picture, const QUuid& board) const {
    onModelThread();
    const BoardHandle b = boardHandle(board);
    if (!b) return std::nullopt;
    if (const auto at = locatePicture(picture, *b)) return b->sections[at->first].items[at->second];
    for (const FreeCard& card : b->free)
        if (card.media && card.media->id == picture) return card.media;
    return std::nullopt;
}

std::optional<MediaItem> WendleModel::shotFramePicture(const CropJob& job) const {
    onModelThread();
    // A frame carried by the job wins before the board is looked up, so it is found even when the
    // board or shot is not.
    if (job.newFrame) return job.newFrame;
    const BoardHandle b = boardHandle(job.boardID);
    if (!b || !job.shot) return std::nullopt;
    for (const Shot& shot : b->shots())
        if (shot.id == *job.shot) return shot.frame;
    return std::nullopt;
}

QFuture<QImage> WendleModel::readSheetPicture(const MediaItem& item) const {
    onModelThread();
    // Without storage the future is already finished and holds a null image, so callers need to
    // check for one.
    if (!storage_) return QtFuture::makeReadyFuture(QImage());
    const QString path = storage_->url(item.file);
    // Only the path crosses to the pool; it is worked out beforehand because storage_ is the
    // model's.
    return QtConcurrent::run(&PictureReading::pool(),
                             [path] { return PictureReading::readUprightAtMost(path, kSheetLongest); });
}

WendleModel::Task WendleModel::setEdits(std::optional<PictureEdits> edits, const QUuid& picture, const QUuid& board) {
    onModelThread();
    const std::optional<MediaItem> found = this->picture(picture, board);
    if (!found || !storage_) return Tasks::done();
    if (edits && edits->isNone()) edits.reset();
    const QString path = storage_->url(found->file);
    const MediaItem item = *found;
    const QFuture<double> natural =
        QtConcurrent::run(&PictureReading::pool(), [item, path] { return PictureReading::naturalAspect(item, path); });
    return landing<double>(this, natural, [this, edits, item, picture, board](const QFuture<double>& f) {
        // When the read gave no result, the natural aspect is worked back from the stored one by
        // undoing the old edits. With an own aspect of 1.5, removing all edits stores 1.5 again.
        const double own = f.resultCount() ? f.result() : (item.edits ? item.edits->unedited(item.aspect) : item.aspect);
        const double aspect = edits ? edits->aspect(own) : own;
        // Writes these two members together and nothing else, so other changes made to the item
        // during the read are kept.
        auto edit = [&](MediaItem& m) {
            m.edits = edits;
            m.aspect = aspect;
        };
        clearLastRecord();
        update(board, [&](Board& b) {
            // The picture is located again in the board as it is now, since items may have moved
            // or gone during the read. Each free card that holds this picture is changed too.
            if (const auto at = locatePicture(picture, b)) edit(b.sections[at->first].items[at->second]);
            b.free.editWhere([&](const FreeCard& card) { return card.media && card.media->id == picture; },
                             [&](FreeCard& card) { edit(*card.media); });
        });
    });
}

void WendleModel::setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job) {
    onModelThread();
    parts_->setShotFrameEdits(*this, edits, job);
}

}  // namespace wendle
