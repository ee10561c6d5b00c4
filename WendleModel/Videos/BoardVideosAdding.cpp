#include "WendleMedia/JpegData.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoWork.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <stdexcept>

// Adding a video job's movie to its board once the user confirms: the store's
// own copy made off the GUI thread, the ticked stills and the loops made and
// stored off it too, then the board changed in one undo step.
namespace wendle {

namespace {

// What a finished copy gave: the copy's path, or the error it failed with;
// neither when the movie needed no copy. `replaced`: another file lies at the
// movie's path than the one its facts were read from (the copy, if any, is of it).
struct VideoCopyResult {
    std::optional<QString> path;
    std::exception_ptr error;
    bool replaced = false;
};

// Another file is at the movie's path than when its facts were read. A file
// gone is not: the copy says so.
bool movieReplaced(const QString& movie, const std::optional<VideoJob::FileStamp>& read) {
    const std::optional<VideoJob::FileStamp> now = VideoJob::FileStamp::of(movie);
    return read && now && *now != *read;
}

// Stills and loops as stored, in the order they go on the board, and how
// many of the loops asked for could not be made or stored.
struct VideoPictures {
    std::vector<MediaItem> stills;
    std::vector<MediaItem> loops;
    int loopsLost = 0;
};

// The quality of stills, and the loops: 1.6 s at 8 pictures a second, at most
// 480 pixels on a side, each shown for an eighth of a second, starting 0.8 s
// before the frame (and 1.7 s before the end at the latest).
constexpr double kStillQuality = 0.85;
constexpr double kLoopSeconds = 1.6;
constexpr double kLoopRate = 8;
constexpr int kLoopSide = 480;
constexpr double kLoopDelay = 0.125;

double pictureAspect(const QImage& picture) {
    return static_cast<double>(picture.width()) / std::max(picture.height(), 1);
}

// The report's frames at these indices, in order; those outside it left out.
std::vector<const FrameExtractor::Frame*> framesAt(const FrameExtractor::Report& report, const std::set<int>& picks) {
    std::vector<const FrameExtractor::Frame*> out;
    for (const int i : picks)
        if (i >= 0 && i < static_cast<int>(report.frames.size())) out.push_back(&report.frames[static_cast<std::size_t>(i)]);
    return out;
}

// Makes and stores the job's stills, then its loops one by one (stopping
// between two when asked), saying each loop done. Runs off the GUI thread; a
// still or loop that cannot be made or stored is left out, the loops counted.
VideoPictures makeVideoPictures(const VideoJob& job, const QString& source, Storage& storage, FrameExtractor& frames,
                                const FrameExtractor::Stop& stop, const std::function<void(double)>& loopDone) {
    VideoPictures made;
    if (!job.report) return made;
    for (const FrameExtractor::Frame* frame : framesAt(*job.report, job.picked)) {
        const QByteArray jpeg = jpegData(frame->image, kStillQuality);
        if (jpeg.isEmpty()) continue;
        try {
            made.stills.emplace_back(QUuid::createUuid(), storage.saveMedia(jpeg, QStringLiteral("jpg")),
                                     pictureAspect(frame->image), frame->time, false);
        } catch (const std::exception& error) {
            qCWarning(lcModel).noquote() << "Video job: a still could not be stored -" << error.what();
        }
    }
    const std::vector<const FrameExtractor::Frame*> loops = framesAt(*job.report, job.loopPicked);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (stop->load()) break;
        const double time = loops[i]->time;
        const double start = std::min(std::max(job.report->duration - 1.7, 0.0), std::max(time - 0.8, 0.0));
        try {
            const std::vector<QImage> pictures =
                frames.loopFrames(source, start, kLoopSeconds, kLoopRate, kLoopSide, stop);
            const QByteArray gif = FrameExtractor::gif(pictures, kLoopDelay);
            if (gif.isEmpty()) {
                qCInfo(lcModel).noquote() << "Video job: no GIF of the loop at" << time << "s";
                ++made.loopsLost;
            } else {
                made.loops.emplace_back(QUuid::createUuid(), storage.saveMedia(gif, QStringLiteral("gif")),
                                        pictureAspect(pictures.front()), time, true);
            }
        } catch (const FrameExtractor::Problem& problem) {
            qCInfo(lcModel).noquote() << "Video job: no loop at" << time << "s -" << problem.what();
            ++made.loopsLost;
        } catch (const std::exception& error) {
            qCWarning(lcModel).noquote() << "Video job: a loop could not be made or stored -" << error.what();
            ++made.loopsLost;
        }
        loopDone(static_cast<double>(i + 1) / static_cast<double>(loops.size()));
    }
    return made;
}

// The stills and loops of a job that does not land: they go at quit, with the
// other files no board names.
void giveUpPictures(FeatureHost& host, const VideoPictures& pictures) {
    for (const auto* list : {&pictures.stills, &pictures.loops})
        for (const MediaItem& item : *list) host.giveUpFile(item.file);
}

// The hero video on the board, or a video card from the drop point (else from
// the camera, 26 points further for each top-level card, six steps round);
// gives the new card's id. The first section of a board without any moves its
// cards and lines down below the sections.
std::optional<QUuid> placeVideo(Board& board, const VideoJob& job, const HeroVideo& hero, Point camera,
                               const VideoPictures& pictures) {
    const bool hadSections = !board.sections.empty();
    std::optional<QUuid> card;
    if (job.place == VideoPlace::frames) {
        // No video on the board: only the stills and loops below.
    } else if (job.place == VideoPlace::hero) {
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
    if (!pictures.stills.empty() || !pictures.loops.empty()) {
        std::vector<MediaItem>& items = board.sections[board.framesSectionIndex()].items;
        items.insert(items.end(), pictures.stills.begin(), pictures.stills.end());
        items.insert(items.end(), pictures.loops.begin(), pictures.loops.end());
    }
    if (hadSections || board.sections.empty()) return card;

    // Room for the new sections: the highest other top-level card starts at the sections' bottom.
    std::optional<double> top;
    for (const FreeCard& c : board.free)
        if (!c.parent && c.id != card) top = top ? std::min(*top, c.y) : c.y;
    if (!top) return card;
    const double shift = FeatureHost::kSectionsBottom - *top;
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

bool BoardVideos::videoNeedsCopy(const QString& movie, const QString& videosFolder) {
    if (!QFileInfo(movie).isFile()) return false;
    const QString source = QFileInfo(movie).canonicalFilePath();
    const QString videos = QFileInfo(videosFolder).canonicalFilePath();
    return source.isEmpty() || videos.isEmpty() || QFileInfo(source).absolutePath() != videos;
}

BoardVideos::Task BoardVideos::addVideo() {
    if (!video_ || (!video_->info && !video_->report) || video_->adding) return Tasks::done();
    if (!host_.boardHandle(video_->boardID)) {
        failForGoneBoard();
        return Tasks::done();
    }
    VideoJob job = *video_;
    job.adding = true;
    // Whether it already lies in the videos folder, by another path too, is
    // found with the copy, off the GUI thread; a path naming that folder in its
    // own words needs no look.
    const std::shared_ptr<Storage>& storage = host_.storage();
    job.copying = job.place != VideoPlace::frames && storage &&
                  QDir::cleanPath(QFileInfo(job.url).absolutePath()) != QDir::cleanPath(storage->videosFolder());
    job.loopProgress = 0;
    const VideoJob taken = job;  // later changes of the sheet are not used
    setVideo(std::move(job));
    const Tasks::Promise done = Tasks::startedPromise();

    // Off the GUI thread even without a copy: the file is looked at first.
    {
        std::lock_guard held(copiesUnderWay_->lock);
        ++copiesUnderWay_->count;
    }
    const QFuture<VideoCopyResult> copying =
        QtConcurrent::run(&VideoWork::pool(), [storage = host_.storage(), movie = taken.url, read = taken.read,
                                               copying = taken.copying, stop = videoStop_,
                                               under = copiesUnderWay_]() -> VideoCopyResult {
            const std::unique_ptr<CopiesUnderWay, void (*)(CopiesUnderWay*)> ending(under.get(), [](CopiesUnderWay* u) {
                std::lock_guard held(u->lock);
                --u->count;
                u->ended.notify_all();
            });
            try {
                if (movieReplaced(movie, read)) return {std::nullopt, nullptr, true};
                if (!copying || !videoNeedsCopy(movie, storage->videosFolder())) return {std::nullopt, nullptr};
                VideoCopyResult copied{storage->copyVideo(movie, std::nullopt, stop.get()), nullptr};
                copied.replaced = movieReplaced(movie, read);  // saved over while it was copied
                return copied;
            } catch (...) {
                // Written to while it was copied, the file gave no copy: it is read again.
                if (movieReplaced(movie, read)) return {std::nullopt, nullptr, true};
                return {std::nullopt, std::current_exception()};
            }
        });
    Tasks::whenFinished<VideoCopyResult>(this, copying, [this, taken, done](const QFuture<VideoCopyResult>& f) {
        const VideoCopyResult result = f.result();
        if (!video_ || video_->id != taken.id) {  // closed or replaced while copying: the copy goes again
            if (result.path) removeVideoCopyOf(*result.path);
            return done->finish();
        }
        if (result.replaced) {  // what was read and picked is of another file: it is read again
            if (result.path) removeVideoCopyOf(*result.path);
            return readReplacedVideo(done);
        }
        if (!host_.boardHandle(taken.boardID)) {  // the board was deleted meanwhile
            if (result.path) removeVideoCopyOf(*result.path);
            failForGoneBoard();
            return done->finish();
        }
        if (result.path || !result.error) {  // copied, or no copy needed
            VideoJob now = *video_;
            now.copying = false;
            setVideo(std::move(now));
            return addVideoPictures(taken, result.path, done);
        }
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
        done->finish();
    });
    return done->future();
}

// On the video pool: a copy of several gigabytes takes a while to delete, and
// its name (new for each copy) is never given to a later one.
void BoardVideos::removeVideoCopyOf(const QString& copy) {
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!storage) return;
    onPool(QtConcurrent::run(&VideoWork::pool(), [storage, copy] {
        try {
            storage->removeVideoCopy(copy);
        } catch (const std::exception& error) {
            qCWarning(lcModel).noquote() << "Video job: the copy of a closed job could not be removed -" << error.what();
        }
    }));
}

void BoardVideos::addVideoPictures(const VideoJob& taken, std::optional<QString> copy, const Tasks::Promise& done) {
    const auto finish = [this, done](const VideoJob& j, const std::optional<QString>& copy, const VideoPictures& pictures) {
        if (!host_.boardHandle(j.boardID)) {  // the board was deleted meanwhile: nothing of it stays
            giveUpPictures(host_, pictures);
            if (copy) removeVideoCopyOf(*copy);
            failForGoneBoard();
            return done->finish();
        }
        const double duration = j.info ? j.info->duration : j.report->duration;
        const double aspect = j.info ? j.info->aspect : j.report->aspect;
        const HeroVideo hero{j.url, QFileInfo(j.url).fileName(), duration, aspect, copy};
        if (copy && j.info && j.info->poster) posters_[*copy] = j.info->poster;
        host_.clearLastRecord();
        std::optional<QUuid> card;
        const Point at = host_.camera();
        host_.update(j.boardID, [&](Board& b) { card = placeVideo(b, j, hero, at, pictures); });
        const FeatureHost::BoardHandle shown = host_.boardHandle(j.boardID);
        const bool landed = card && shown && std::any_of(shown->free.begin(), shown->free.end(),
                                                         [&](const FreeCard& c) { return c.id == *card; });
        if (landed) host_.setSelection(*card);
        setVideo(std::nullopt);
        // What was made is on the board; the GIFs that couldn't be are told, not left to be missed.
        if (pictures.loopsLost > 0) host_.setProblem(WendleWords::gifsNotMade(pictures.loopsLost));
        done->finish();
    };
    const bool anyPictures = taken.report && (!taken.picked.empty() || !taken.loopPicked.empty());
    if (!anyPictures || !host_.storage()) return finish(taken, copy, {});

    if (!frames_) frames_ = VideoWork::extractorOr(nullptr);
    const QPointer<BoardVideos> self(this);
    const QUuid id = taken.id;
    const std::function<void(double)> loopDone = [self, id](double fraction) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, fraction] {
                if (!self || !self->video_ || self->video_->id != id) return;
                VideoJob now = *self->video_;
                now.loopProgress = fraction;
                self->setVideo(std::move(now));
            },
            Qt::QueuedConnection);
    };
    const QString source = copy.value_or(taken.url);
    const QFuture<VideoPictures> making =
        onPool(QtConcurrent::run(&VideoWork::pool(), [taken, source, storage = host_.storage(), frames = frames_,
                                               stop = videoStop_, loopDone] {
            return makeVideoPictures(taken, source, *storage, *frames, stop, loopDone);
        }));
    Tasks::whenFinished<VideoPictures>(this, making, [this, taken, copy, done, finish](const QFuture<VideoPictures>& f) {
        const VideoPictures pictures = f.result();
        if (video_ && video_->id == taken.id && taken.place == VideoPlace::frames && pictures.stills.empty() &&
            pictures.loops.empty()) {
            // Only frames were to be added and none could be made: nothing is,
            // and the sheet says so with the picks kept, rather than closing as done.
            qCInfo(lcModel).noquote() << "Video job: no still or loop could be made of" << taken.url;
            failAdding(WendleWords::videoWithoutStills());
            return done->finish();
        }
        if (video_ && video_->id == taken.id) return finish(taken, copy, pictures);
        // Closed or replaced meanwhile.
        giveUpPictures(host_, pictures);
        if (copy) removeVideoCopyOf(*copy);
        done->finish();
    });
}

// The current job's movie was saved over: its facts, search and picks are of
// the old file, so they go and the new one is read as at the start.
void BoardVideos::readReplacedVideo(const Tasks::Promise& done) {
    VideoJob now = *video_;
    posters_.erase(now.url);
    const VideoJob fresh{now.id, now.boardID, now.url, now.at, now.place};
    setVideo(fresh);
    readVideoFacts(fresh.id, fresh.url, fresh.place == VideoPlace::frames, done, 1);
}

// The current job's board is gone: nothing is added, the sheet stays open
// saying so, and Add can be pressed again.
void BoardVideos::failForGoneBoard() {
    qCInfo(lcModel).noquote() << "Video job: the board of" << video_->url << "is gone; nothing was added";
    failAdding(WendleWords::videoNotCopied(std::runtime_error("the board is gone")));
}

// Adding the current job ended with nothing added: the sheet stays open saying
// why, its picks kept, and Add can be pressed again.
void BoardVideos::failAdding(const WendleWords::VideoFailure& failure) {
    VideoJob now = *video_;
    now.adding = false;
    now.copying = false;
    now.failed = failure.failed;
    now.failedNote = failure.note;
    setVideo(std::move(now));
}

}  // namespace wendle
