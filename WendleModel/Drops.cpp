/*
 * Sorts dropped URLs and picture bytes into photos and documents, then sends each group through
 * its own step. photoStep and documentStep start the storing work with storage_ and change the
 * board only in the callback that runs when that work ends. The board travels through these steps
 * as an id, not a reference, and is looked up again at landing. dropFiles, addImageCards and
 * pickImages share photoStep, so placeImageCards makes the cards and sets the pick for all three.
 */
#include "Common/Log.h"
#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

// Files and pictures dropped on the free board: photos and picture bytes
// become image cards in a grid under the drop point, documents cards cascading
// from it. The points are fixed at the drop; reading and storing run on the
// picture pool and the cards land afterwards, the photos in one undo step,
// each document in one of its own.
namespace wendle {

WendleModel::Task WendleModel::dropFiles(const QList<QUrl>& urls, const QList<QByteArray>& images,
                                         std::optional<Point> at, const QUuid& board) {
    onModelThread();
    std::vector<PhotoIntake::Input> photos;
    QStringList documents;
    for (const QUrl& url : urls) {
        // A URL of neither kind is skipped without a message; the user hears of it only when the
        // whole drop yields no task.
        if (FileKinds::isFile(url, FileKinds::Kind::photo)) photos.push_back({url.toLocalFile(), {}});
        else if (FileKinds::isFile(url, FileKinds::Kind::document)) documents << url.toLocalFile();
    }
    const bool anyPhoto = !photos.empty() || !images.isEmpty();
    // An input holds either a path or bytes, the other left empty. Bytes go in after the files.
    for (const QByteArray& data : images) photos.push_back({{}, data});
    const Point camera = viewport_->camera();
    QList<Task> tasks;
    if (anyPhoto) tasks << photoStep(std::move(photos), board, at ? Point{at->x, at->y - 30} : Point{camera.x, camera.y - 120});
    if (!documents.isEmpty()) {
        // For a drop at (400, 300) the photos' top is (400, 270) and the documents' base is (280,
        // 270). With photos in the same drop the cascade starts 140 higher, at (280, 130), to
        // leave the grid its place.
        const Point base = at ? Point{at->x - 120, at->y - 30} : Point{camera.x - 120, camera.y - 30};
        tasks << documentStep(documents, board, base, anyPhoto ? 140 : 0);
    }
    if (tasks.isEmpty()) {
        setProblem(WendleWords::nothingToDrop());
        return Tasks::done();
    }
    if (tasks.size() == 1) return tasks.front();
    const Tasks::Promise done = Tasks::startedPromise();
    // There are at most two tasks here, the photos first, so waiting for one and then the other
    // covers the whole drop, whichever ends sooner.
    Tasks::afterDone(this, tasks[0], [this, second = tasks[1], done] { Tasks::afterDone(this, second, [done] { done->finish(); }); });
    return done->future();
}

WendleModel::Task WendleModel::addImageCards(const QList<QUrl>& urls, const QList<QByteArray>& images,
                                             std::optional<Point> at, const QUuid& board) {
    onModelThread();
    std::vector<PhotoIntake::Input> inputs;
    // No kind is checked here, unlike in dropFiles: each URL is handed on as a photo.
    for (const QUrl& url : urls) inputs.push_back({url.toLocalFile(), {}});
    for (const QByteArray& data : images) inputs.push_back({{}, data});
    const Point camera = viewport_->camera();
    return photoStep(std::move(inputs), board, at ? Point{at->x, at->y - 30} : Point{camera.x, camera.y - 120});
}

void WendleModel::setChoosePhotos(std::function<QStringList(const QString&, const QString&)> choose) {
    onModelThread();
    choosePhotos_ = std::move(choose);
}

WendleModel::Task WendleModel::pickImages(const QUuid& board) {
    onModelThread();
    if (!choosePhotos_) return Tasks::done();
    const QStringList files = choosePhotos_(QString(), WendleWords::choosePhotos());
    // An empty choice ends the task at once, with no problem set and the board untouched.
    if (files.isEmpty()) return Tasks::done();
    std::vector<PhotoIntake::Input> inputs;
    for (const QString& file : files) inputs.push_back({file, {}});
    const Point camera = viewport_->camera();
    return photoStep(std::move(inputs), board, Point{camera.x, camera.y - 120});
}

WendleModel::Task WendleModel::photoStep(std::vector<PhotoIntake::Input> inputs, const QUuid& board, Point top) {
    using Taken = PhotoIntake::Taken;
    return landing<Taken>(this, PhotoIntake::importPhotos(std::move(inputs), storage_),
                          [this, board, top](const QFuture<Taken>& f) {
                              const PhotoIntake::Landed taken = PhotoIntake::landed(f);
                              placeImageCards(taken.items, board, top, taken.storeFailure);
                          });
}

void WendleModel::placeImageCards(const std::vector<MediaItem>& items, const QUuid& board, Point top,
                                  const std::optional<QString>& storeFailure) {
    onModelThread();
    if (items.empty()) {
        setProblem(WendleWords::photosNotTaken(storeFailure));
        return;
    }
    std::vector<double> aspects;
    for (const MediaItem& m : items) aspects.push_back(m.aspect);
    const std::vector<Rect> frames = FreeLayout::grid(aspects, top, 20);
    std::set<QUuid> added;
    lastRecord_.reset();
    update(board, [&](Board& b) {
        // The ids start afresh on each run of this change, so added can hold only cards of the
        // latest run.
        added.clear();
        for (std::size_t i = 0; i < items.size() && i < frames.size(); ++i) {
            FreeCard card(QUuid::createUuid(), FreeKind::image, std::max(frames[i].minX(), 20.0),
                          std::max(frames[i].minY(), 20.0), frames[i].w());
            card.media = items[i];
            // Asked for again per card, once the card before it is already on the board.
            card.z = b.nextZ();
            b.free.push_back(card);
            added.insert(card.id);
        }
    });
    // Cards on a board that is gone or away must not become the pick, so their ids are dropped.
    if (!boardHandle(board) || isAway(board)) added.clear();
    setEditing(std::nullopt);
    // One new card becomes the selection and several become the marked set; the other is cleared,
    // so the two never name cards together. With no ids left, both end empty.
    if (added.size() == 1) {
        setSelection(*added.begin());
        setMarked({});
    } else {
        setSelection(std::nullopt);
        setMarked(std::move(added));
    }
}

WendleModel::Task WendleModel::documentStep(QStringList paths, const QUuid& board, Point base, double shift) {
    using Kept = std::vector<std::optional<QString>>;
    const QFuture<Kept> work = PhotoIntake::storeDocuments(paths, storage_);
    return landing<Kept>(this, work, [this, paths, board, base, shift](const QFuture<Kept>& f) {
        // Work that ended without a result counts as every document not kept: one empty entry per
        // path keeps the indexing below in range.
        const Kept kept = f.resultCount() ? f.result() : Kept(std::size_t(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            if (!kept[std::size_t(i)]) {
                setProblem(WendleWords::documentNotKept());
                continue;
            }
            // The step follows the place in the list, not the number of cards made: if the second
            // of three documents fails, the third still lands 52 right of and below the first,
            // leaving a gap.
            const Point at{base.x + 26.0 * i, base.y + 26.0 * i - shift};
            clearLastRecord();
            update(board, [&](Board& b) { CardMaking::addFileCard(b, *kept[std::size_t(i)], paths[i], at); });
        }
    });
}

}  // namespace wendle
