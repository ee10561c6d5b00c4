/*
 * Sorts dropped files by kind and sends them down one path: a movie to startVideo, documents to
 * takeDocuments, photos to takePhotos, which addPhotos also uses. The two take methods hand the
 * reading to PhotoIntake and return a task; landing() later runs their callback, which reports a
 * problem or edits the board. Where photos go is passed as a function, because the board may have
 * changed by the time they land.
 */
#include "Common/Log.h"
#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Landing.h"
#include "WendleModel/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleParts.h"
#include "WendleModel/WendleWords.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

// Files and pictures taken into a board. Reading, converting and storing run
// on the picture pool; the board changes once the work has landed back here,
// through update(), so each intake is one undo step and no drop blocks the
// window.
namespace wendle {

namespace {

using Kind = FileKinds::Kind;

// The index of the section with this id whose kind passes `accepts`.
std::optional<std::size_t> sectionIndex(const Board& b, const std::optional<QUuid>& id,
                                        const std::function<bool(SectionKind)>& accepts) {
    // No id, an id that is gone and a section of the wrong kind all give none, so callers need a
    // single fallback.
    if (!id) return std::nullopt;
    for (std::size_t i = 0; i < b.sections.size(); ++i)
        if (b.sections[i].id == *id && accepts(b.sections[i].kind)) return i;
    return std::nullopt;
}

bool anyKind(SectionKind) { return true; }

}  // namespace

bool WendleModel::acceptsDrop(const QList<QUrl>& urls) {
    // One local file of a known kind is enough, so a photo dropped with a web link is accepted; an
    // empty list is not.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) {
        return url.isLocalFile() && FileKinds::of(url.toLocalFile()) != Kind::other;
    });
}

std::optional<WendleModel::Task> WendleModel::dropURLs(const QList<QUrl>& urls, const QUuid& board,
                                                       const std::optional<QUuid>& section) {
    onModelThread();
    const BoardHandle target = boardHandle(board);
    // The first movie settles the whole drop: with one movie and two photos, the movie is started
    // and the photos are left.
    for (const QUrl& url : urls) {
        if (!FileKinds::isFile(url, Kind::movie)) continue;
        const auto heroSection = [](SectionKind k) { return k == SectionKind::hero || k == SectionKind::cover; };
        // The handle is null for an unknown board, so it is tested before being dereferenced.
        const bool asHero = target && sectionIndex(*target, section, heroSection);
        return startVideo(url.toLocalFile(), board, std::nullopt, asHero ? std::optional<bool>(true) : std::nullopt);
    }

    QStringList documents, photos;
    for (const QUrl& url : urls) {
        if (FileKinds::isFile(url, Kind::document)) documents << url.toLocalFile();
        if (FileKinds::isFile(url, Kind::photo)) photos << url.toLocalFile();
    }
    // Documents are taken only when no photo came with them: two documents and one photo take the
    // photo alone.
    if (!documents.isEmpty() && photos.isEmpty()) return takeDocuments(documents, board);
    if (!photos.isEmpty()) {
        std::vector<PhotoIntake::Input> inputs;
        for (const QString& path : photos) inputs.push_back({path, {}});
        // The id is captured by value, since this runs after dropURLs has returned. A section
        // removed meanwhile, or one that is no mosaic, sends the photos to framesSectionIndex().
        return takePhotos(std::move(inputs), board, [section](Board& b) {
            return sectionIndex(b, section, isMosaic).value_or(b.framesSectionIndex());
        });
    }

    // Reached when the drop held no movie, document or photo; a single web link among the files
    // decides which message is shown.
    const bool webLink = std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return !url.isLocalFile(); });
    setProblem(webLink ? WendleWords::webLinkDropped() : WendleWords::nothingToTake());
    return std::nullopt;
}

WendleModel::Task WendleModel::addPhotos(const QStringList& paths, const QList<QByteArray>& images, const QUuid& board,
                                         const std::optional<QUuid>& section) {
    onModelThread();
    std::vector<PhotoIntake::Input> inputs;
    for (const QString& path : paths) inputs.push_back({path, {}});
    for (const QByteArray& data : images) inputs.push_back({{}, data});
    return takePhotos(std::move(inputs), board, [section](Board& b) {
        return sectionIndex(b, section, anyKind).value_or(b.framesSectionIndex());
    });
}

WendleModel::Task WendleModel::takePhotos(std::vector<PhotoIntake::Input> inputs, const QUuid& board,
                                          std::function<std::size_t(Board&)> target) {
    using Taken = PhotoIntake::Taken;
    const QFuture<Taken> work = PhotoIntake::importPhotos(std::move(inputs), storage_);
    return landing<Taken>(this, work, [this, board, target = std::move(target)](const QFuture<Taken>& f) {
        const PhotoIntake::Landed landed = PhotoIntake::landed(f);
        const std::vector<MediaItem>& taken = landed.items;
        if (taken.empty()) {
            setProblem(WendleWords::photosNotTaken(landed.storeFailure));
            return;
        }
        clearLastRecord();
        update(board, [&](Board& b) {
            // The index is worked out on the board being edited, never kept from before the
            // reading, when the sections may have stood differently.
            auto& items = b.sections[target(b)].items;
            items.insert(items.end(), taken.begin(), taken.end());
        });
    });
}

WendleModel::Task WendleModel::takeDocuments(QStringList paths, const QUuid& board) {
    // Each document read (within the limit) and stored; none where that failed.
    using Kept = std::vector<std::optional<QString>>;
    const QFuture<Kept> work = PhotoIntake::storeDocuments(paths, storage_);
    return landing<Kept>(this, work, [this, paths, board](const QFuture<Kept>& f) {
        // Work that ended without a result counts as a failure of every path, and the list still
        // has one entry per path for the loop to index.
        const Kept kept = f.resultCount() ? f.result() : Kept(std::size_t(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            if (!kept[std::size_t(i)]) {
                setProblem(WendleWords::documentNotKept());
                continue;
            }
            clearLastRecord();
            // Not dropped at a point: under the shot list or the sections, else about the view's middle.
            const Point camera = viewport_->camera();
            // The index counts failed paths too: if the first of three fails, the others ask for
            // spots 1 and 2.
            update(board, [&](Board& b) {
                CardMaking::addFileCard(b, *kept[std::size_t(i)], paths[i], CardMaking::documentSpot(b, camera, i));
            });
        }
    });
}

}  // namespace wendle
