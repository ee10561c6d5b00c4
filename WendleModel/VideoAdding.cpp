#include "WendleModel/Landing.h"
#include "WendleModel/VideoWork.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <stdexcept>

// Adding a video job's movie to its board once the user confirms: the store's
// own copy made off the GUI thread, then the board changed in one undo step.
namespace wendle {

namespace {

// What a finished copy gave: the copy's path, or the error it failed with.
struct VideoCopyResult {
    std::optional<QString> path;
    std::exception_ptr error;
};

// The hero video on the board, or a video card from the drop point (else from
// the camera, 26 points further for each top-level card, six steps round);
// gives the new card's id. The first section of a board without any moves its
// cards and lines down below the sections.
std::optional<QUuid> placeVideo(Board& board, const VideoJob& job, const HeroVideo& hero, Point camera) {
    const bool hadSections = !board.sections.empty();
    std::optional<QUuid> card;
    if (job.place == VideoPlace::hero) {
        board.heroSectionIndex();
        std::vector<HeroVideo> videos = board.heroVideos();
        videos.push_back(hero);
        board.setHeroVideos(std::move(videos));
    } else {
        const double width = hero.aspect >= 1 ? 420 : 240;
        const auto n = static_cast<double>(std::count_if(board.free.begin(), board.free.end(),
                                                         [](const FreeCard& c) { return !c.parent; }) % 6);
        Point at = job.at ? Point{job.at->x - width / 2, job.at->y - 60}
                          : Point{camera.x - 210 + 26 * n, camera.y - 60 + 26 * n};
        FreeCard made(QUuid::createUuid(), FreeKind::video, std::max(at.x, 20.0), std::max(at.y, 20.0), width);
        made.video = hero;
        made.z = board.nextZ();
        card = made.id;
        board.free.push_back(std::move(made));
    }
    if (hadSections || board.sections.empty()) return card;

    // Room for the new sections: the highest other top-level card starts at the sections' bottom.
    std::optional<double> top;
    for (const FreeCard& c : board.free)
        if (!c.parent && c.id != card) top = top ? std::min(*top, c.y) : c.y;
    if (!top) return card;
    const double shift = WendleModel::kSectionsBottom - *top;
    if (shift <= 0) return card;
    for (FreeCard& c : board.free)
        if (!c.parent) c.y += shift;
    for (Line& line : board.lines) {
        line.y1 += shift;
        line.y2 += shift;
    }
    return card;
}

}  // namespace

bool WendleModel::videoNeedsCopy(const QString& movie) const {
    const QFileInfo file(movie);
    if (!storage_ || !file.isFile()) return false;
    return QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QFileInfo(storage_->videosFolder()).absoluteFilePath());
}

WendleModel::Task WendleModel::addVideo() {
    onModelThread();
    if (!video_ || !video_->info || video_->adding) return Tasks::done();
    VideoJob job = *video_;
    job.adding = true;
    const VideoJob taken = job;  // later changes of the sheet are not used

    const auto finish = [this](const VideoJob& j, std::optional<QString> copy) {
        const HeroVideo hero{j.url, QFileInfo(j.url).fileName(), j.info->duration, j.info->aspect, copy};
        if (copy && j.info->poster) posters_[*copy] = j.info->poster;
        clearLastRecord();
        std::optional<QUuid> card;
        const Point at = camera();
        update(j.boardID, [&](Board& b) { card = placeVideo(b, j, hero, at); });
        const BoardHandle shown = boardHandle(j.boardID);
        const bool landed = card && shown && std::any_of(shown->free.begin(), shown->free.end(),
                                                         [&](const FreeCard& c) { return c.id == *card; });
        if (landed) setSelection(*card);
        setVideo(std::nullopt);
    };
    if (!videoNeedsCopy(job.url)) {
        setVideo(std::move(job));
        finish(taken, std::nullopt);
        return Tasks::done();
    }

    job.copying = true;
    setVideo(std::move(job));
    const QFuture<VideoCopyResult> copying =
        QtConcurrent::run(&VideoWork::pool(), [storage = storage_, movie = taken.url]() -> VideoCopyResult {
            try {
                return {storage->copyVideo(movie), nullptr};
            } catch (...) {
                return {std::nullopt, std::current_exception()};
            }
        });
    return landing<VideoCopyResult>(this, copying, [this, taken, finish](const QFuture<VideoCopyResult>& f) {
        const VideoCopyResult result = f.result();
        if (!video_ || video_->id != taken.id) {  // closed or replaced while copying: the copy goes again
            if (result.path) {
                try {
                    storage_->removeVideoCopy(*result.path);
                } catch (const std::exception& error) {
                    qCWarning(lcModel).noquote() << "Video job: the copy of a closed job could not be removed -"
                                                 << error.what();
                }
            }
            return;
        }
        if (result.path) return finish(taken, result.path);
        VideoJob now = *video_;
        now.adding = false;
        now.copying = false;
        try {
            std::rethrow_exception(result.error);
        } catch (const std::exception& error) {
            qCInfo(lcModel).noquote() << "Video job: no copy of" << taken.url << "-" << error.what();
            const WendleWords::VideoFailure failure = WendleWords::videoNotCopied(error);
            now.failed = failure.failed;
            now.failedNote = failure.note;
        } catch (...) {
            qCWarning(lcModel).noquote() << "Video job: copying" << taken.url << "failed with an unknown error";
            const WendleWords::VideoFailure failure = WendleWords::videoNotCopied(std::runtime_error("unknown"));
            now.failed = failure.failed;
            now.failedNote = failure.note;
        }
        setVideo(std::move(now));
    });
}

}  // namespace wendle
