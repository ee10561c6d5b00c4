#include "WendleModel/Drops/BoardDrops.h"

#include "WendleCore/Board/CardMaking.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

namespace wendle {

namespace {

using DropKind = FileKinds::Kind;

// The index of the section with this id whose kind passes `accepts`.
std::optional<std::size_t> droppedSectionIndex(const Board& b, const std::optional<QUuid>& id,
                                               const std::function<bool(SectionKind)>& accepts) {
    if (!id) return std::nullopt;
    for (std::size_t i = 0; i < b.sections.size(); ++i)
        if (b.sections[i].id == *id && accepts(b.sections[i].kind)) return i;
    return std::nullopt;
}

// The number of documents among the dropped URLs.
std::size_t documentCount(const QList<QUrl>& urls) {
    return std::size_t(std::count_if(urls.begin(), urls.end(),
                                     [](const QUrl& u) { return FileKinds::isFile(u, DropKind::document); }));
}

}  // namespace

BoardDrops::BoardDrops(FeatureHost& host, BoardPictures& pictures, BoardVideos& videos, QObject* parent)
    : QObject(parent), host_(host), pictures_(pictures), videos_(videos) {}

BoardDrops::~BoardDrops() = default;

bool BoardDrops::acceptsDrop(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) {
        return url.isLocalFile() && FileKinds::of(url.toLocalFile()) != DropKind::other;
    });
}

std::optional<BoardDrops::Task> BoardDrops::dropURLs(const QList<QUrl>& urls, const QUuid& board,
                                                     const std::optional<QUuid>& section) {
    const FeatureHost::BoardHandle target = host_.boardHandle(board);
    for (const QUrl& url : urls) {
        if (!FileKinds::isFile(url, DropKind::movie)) continue;
        const auto heroSection = [](SectionKind k) { return k == SectionKind::hero || k == SectionKind::cover; };
        const bool asHero = target && droppedSectionIndex(*target, section, heroSection);
        // The documents dropped with it are not taken: said, not passed over.
        if (const std::size_t documents = documentCount(urls))
            host_.setProblem(WendleWords::documentsNotWithVideo(documents));
        return videos_.startVideo(url.toLocalFile(), board, std::nullopt,
                                  asHero ? std::optional<bool>(true) : std::nullopt);
    }
    QStringList documents, photos;
    for (const QUrl& url : urls) {
        if (FileKinds::isFile(url, DropKind::document)) documents << url.toLocalFile();
        if (FileKinds::isFile(url, DropKind::photo)) photos << url.toLocalFile();
    }
    if (!documents.isEmpty() && photos.isEmpty()) {
        // Not dropped at a point: under the shot list or the sections, else about the view's middle.
        const Point camera = host_.camera();
        return documentStep(documents, board,
                            [camera](const Board& b, int i) { return CardMaking::documentSpot(b, camera, i); });
    }
    if (!photos.isEmpty()) {
        std::vector<PhotoIntake::Input> inputs;
        for (const QString& path : photos) inputs.push_back({path, {}});
        // The documents dropped with them are not taken: said once the photos have landed.
        const std::optional<QString> left =
            documents.isEmpty() ? std::nullopt
                                : std::optional<QString>(WendleWords::documentsNotWithPhotos(std::size_t(documents.size())));
        return pictures_.takePhotos(std::move(inputs), board, [section](Board& b) {
            return droppedSectionIndex(b, section, isMosaic).value_or(b.framesSectionIndex());
        }, left);
    }
    const bool webLink = std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return !url.isLocalFile(); });
    host_.setProblem(webLink ? WendleWords::webLinkDropped() : WendleWords::nothingToTake());
    return std::nullopt;
}

BoardDrops::Task BoardDrops::dropOnCanvas(const QList<QUrl>& urls, const QList<QByteArray>& images, Point at,
                                          const QUuid& board) {
    const Point point{std::max(at.x, 0.0), std::max(at.y, 0.0)};
    for (const QUrl& url : urls) {
        if (!FileKinds::isFile(url, DropKind::movie)) continue;
        // The documents dropped with it are not taken: said, not passed over.
        if (const std::size_t documents = documentCount(urls))
            host_.setProblem(WendleWords::documentsNotWithVideo(documents));
        return videos_.startVideo(url.toLocalFile(), board, point, std::nullopt);
    }
    return dropFiles(urls, images, point, board);
}

BoardDrops::Task BoardDrops::dropFiles(const QList<QUrl>& urls, const QList<QByteArray>& images,
                                       std::optional<Point> at, const QUuid& board) {
    std::vector<PhotoIntake::Input> photos;
    QStringList documents;
    for (const QUrl& url : urls) {
        if (FileKinds::isFile(url, DropKind::photo)) photos.push_back({url.toLocalFile(), {}});
        else if (FileKinds::isFile(url, DropKind::document)) documents << url.toLocalFile();
    }
    const bool anyPhoto = !photos.empty() || !images.isEmpty();
    for (const QByteArray& data : images) photos.push_back({{}, data});
    const Point camera = host_.camera();
    const double shift = anyPhoto ? 140 : 0;
    // Near the board's left or top edge a drop with documents is taken as made
    // just far enough in for their cascade to start 20 from the edges: each
    // card held at 20 on its own would lie on the one before, and the photos
    // keep their place below them.
    if (at && !documents.isEmpty()) at = Point{std::max(at->x, 20.0 + 120), std::max(at->y, 20.0 + 30 + shift)};
    QList<Task> tasks;
    if (anyPhoto) tasks << photoStep(std::move(photos), board, at ? Point{at->x, at->y - 30} : Point{camera.x, camera.y - 120});
    if (!documents.isEmpty()) {
        const Point base = at ? Point{at->x - 120, at->y - 30} : Point{camera.x - 120, camera.y - 30};
        tasks << documentStep(documents, board, [base, shift](const Board&, int i) {
            return Point{base.x + 26.0 * i, base.y + 26.0 * i - shift};
        });
    }
    if (tasks.isEmpty()) {
        host_.setProblem(WendleWords::nothingToDrop());
        return Tasks::done();
    }
    if (tasks.size() == 1) return tasks.front();
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::afterDone(this, tasks[0], [this, second = tasks[1], done] { Tasks::afterDone(this, second, [done] { done->finish(); }); });
    return done->future();
}

BoardDrops::Task BoardDrops::addImageCards(const QList<QUrl>& urls, const QList<QByteArray>& images,
                                           std::optional<Point> at, const QUuid& board) {
    std::vector<PhotoIntake::Input> inputs;
    for (const QUrl& url : urls) inputs.push_back({url.toLocalFile(), {}});
    for (const QByteArray& data : images) inputs.push_back({{}, data});
    const Point camera = host_.camera();
    return photoStep(std::move(inputs), board, at ? Point{at->x, at->y - 30} : Point{camera.x, camera.y - 120});
}

void BoardDrops::setChoosePhotos(std::function<QStringList(const QString&, const QString&)> choose) {
    choosePhotos_ = std::move(choose);
    emit changed();
}

BoardDrops::Task BoardDrops::pickImages(const QUuid& board) {
    if (!choosePhotos_) return Tasks::done();
    const QStringList files = choosePhotos_(QString(), WendleWords::choosePhotos());
    if (files.isEmpty()) return Tasks::done();
    std::vector<PhotoIntake::Input> inputs;
    for (const QString& file : files) inputs.push_back({file, {}});
    const Point camera = host_.camera();
    return photoStep(std::move(inputs), board, Point{camera.x, camera.y - 120});
}

BoardDrops::Task BoardDrops::photoStep(std::vector<PhotoIntake::Input> inputs, const QUuid& board, Point top) {
    using Taken = PhotoIntake::Taken;
    return pictures_.photoLandings().land<Taken>(this, PhotoIntake::importPhotos(std::move(inputs), host_.storage()),
                                                 [this, board, top](const QFuture<Taken>& f) {
                                                     const PhotoIntake::Landed taken = PhotoIntake::landed(f);
                                                     placeImageCards(taken.items, board, top, taken.storeFailure);
                                                 });
}

void BoardDrops::placeImageCards(const std::vector<MediaItem>& items, const QUuid& board, Point top,
                                 const std::optional<QString>& storeFailure) {
    const std::optional<QString> problem = PhotoIntake::problem({items, storeFailure});
    if (items.empty()) {
        host_.setProblem(problem);
        return;
    }
    std::vector<double> aspects;
    for (const MediaItem& m : items) aspects.push_back(m.aspect);
    const std::vector<Rect> frames = FreeLayout::grid(aspects, top, 20);
    // The cards keep x and y at least 20. Near the board's edge the whole grid
    // moves in, so the pictures keep their places in it rather than piling up
    // on the ones beside them.
    Rect block = Rect::null();
    for (const Rect& f : frames) block = block.united(f);
    const double dx = block.isNull() ? 0 : std::max(0.0, 20 - block.minX());
    const double dy = block.isNull() ? 0 : std::max(0.0, 20 - block.minY());
    std::set<QUuid> added;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        added.clear();
        for (std::size_t i = 0; i < items.size() && i < frames.size(); ++i) {
            FreeCard card(QUuid::createUuid(), FreeKind::image, std::max(frames[i].minX() + dx, 20.0),
                          std::max(frames[i].minY() + dy, 20.0), frames[i].w());
            card.media = items[i];
            card.z = b.nextZ();
            b.free.push_back(card);
            added.insert(card.id);
        }
    });
    // Those the store had no room for are said, beside those that landed.
    if (problem) host_.setProblem(problem);
    if (!host_.boardHandle(board) || host_.isAway(board)) added.clear();
    // Landed on a board whose canvas the window no longer shows (another
    // board, its shot list, a sheet over it): the pick there, and the card or
    // cell typed in, are the user's.
    if (host_.boardInFront() != board) return;
    host_.setEditing(std::nullopt);
    if (!added.empty()) {
        // The new cards are the pick: a section, shot or box picked before would be what Delete takes.
        host_.setActiveBox(std::nullopt);
        host_.setPickedSection(std::nullopt);
        host_.setPickedShot(std::nullopt);
    }
    if (added.size() == 1) {
        host_.setSelection(*added.begin());
        host_.setMarked({});
    } else {
        host_.setSelection(std::nullopt);
        host_.setMarked(std::move(added));
    }
}

BoardDrops::Task BoardDrops::documentStep(QStringList paths, const QUuid& board,
                                          std::function<Point(const Board&, int)> at) {
    using Kept = std::vector<PhotoIntake::DocumentKept>;
    const QFuture<Kept> work = PhotoIntake::storeDocuments(paths, host_.storage());
    return documentLandings_.land<Kept>(this, work, [this, paths, board, at = std::move(at)](const QFuture<Kept>& f) {
        const Kept kept = f.resultCount() ? f.result() : Kept(std::size_t(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            const PhotoIntake::DocumentKept& one = kept[std::size_t(i)];
            if (!one.name) {
                host_.setProblem(WendleWords::documentNotKept(one.storeFailure));
                continue;
            }
            host_.clearLastRecord();
            host_.update(board, [&](Board& b) { CardMaking::addFileCard(b, *one.name, paths[i], at(b, i)); });
        }
    });
}

}  // namespace wendle
