#include "Common/Tasks.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoWork.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>
#include <memory>

// Hero-video jobs: the one movie the user brought to a board, its facts and
// poster read off the GUI thread through the frame extractor, and the posters
// of the videos boards show.
namespace wendle {

namespace {

void sayVideoFailure(VideoJob& job, const WendleWords::VideoFailure& failure) {
    job.failed = failure.failed;
    job.failedNote = failure.note;
}

// The facts of the finished read, or none with the reason logged.
std::optional<FrameExtractor::Info> movieFactsOf(const QFuture<FrameExtractor::Info>& read, const QString& movie) {
    try {
        return Tasks::resultOf(read);
    } catch (const FrameExtractor::Problem& problem) {
        qCInfo(lcModel).noquote() << "Video job: no facts of" << movie << "-" << problem.what();
    } catch (const std::exception& error) {
        qCWarning(lcModel).noquote() << "Video job: reading" << movie << "failed -" << error.what();
    }
    return std::nullopt;
}

// The read failed for a reason of ours rather than of the movie's.
bool readerFailed(const QFuture<FrameExtractor::Info>& read) {
    using Kind = FrameExtractor::Problem::Kind;
    try {
        (void)Tasks::resultOf(read);
    } catch (const FrameExtractor::Problem& problem) {
        return problem.kind != Kind::unreadable && problem.kind != Kind::noVideoTrack;
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

}  // namespace

BoardVideos::BoardVideos(FeatureHost& host, std::shared_ptr<FrameExtractor> frames, QObject* parent)
    : QObject(parent), host_(host), frames_(std::move(frames)) {}

BoardVideos::~BoardVideos() {
    videoStop_->store(true);  // a frame search or loop still going ends its helper at once
    // Reads of facts and posters not begun end unread, and those under way
    // are not waited for: a board of many videos never holds up the model's
    // going (or the quit) by a reader's time limit per video, nor a movie on a
    // drive that stopped answering by a look at its file that never returns.
    // Nothing of this is touched by them, and their late results land nowhere.
    readsStop_->store(true);
    {
        std::unique_lock held(copiesUnderWay_->lock);
        if (!copiesUnderWay_->ended.wait_for(held, VideoCopier::kLetGoWait, [this] { return copiesUnderWay_->count == 0; }))
            qCWarning(lcModel) << "Video job: the copy under way is stuck in a read; it is left to end by itself";
    }
    for (QFuture<void>& work : running_) {
        try {
            work.waitForFinished();
        } catch (...) {
            // Its landing, which would have said it, no longer comes. The pool
            // hands the work's own error over wrapped: what it was is said.
            try {
                std::rethrow_exception(Tasks::unwrapped(std::current_exception()));
            } catch (const std::exception& e) {
                qCWarning(lcModel).noquote() << "Video work ended with an error as the videos went:" << e.what();
            } catch (...) {
                qCWarning(lcModel) << "Video work ended with an unknown error as the videos went";
            }
        }
    }
}

void BoardVideos::keepRunning(QFuture<void> work) {
    std::erase_if(running_, [](const QFuture<void>& f) { return f.isFinished(); });
    running_.push_back(std::move(work));
}

void BoardVideos::setVideo(std::optional<VideoJob> value) {
    if (video_ && (!value || value->id != video_->id)) {
        // The job closes or another takes its place: its work still going stops.
        videoStop_->store(true);
        videoStop_ = std::make_shared<std::atomic<bool>>(false);
    }
    video_ = std::move(value);
    emit changed();
}

void BoardVideos::setVideoPlace(VideoPlace place) {
    if (!video_ || video_->adding) return;
    VideoJob job = *video_;
    job.place = place;
    setVideo(std::move(job));
}

BoardVideos::Task BoardVideos::startVideo(const QString& movie, const QUuid& board, std::optional<Point> at,
                                          std::optional<bool> asHero, bool findFrames) {
    VideoJob job;
    job.id = QUuid::createUuid();
    job.boardID = board;
    job.url = movie;
    job.at = at;
    if (findFrames) {
        job.place = VideoPlace::frames;
    } else if (asHero) {
        job.place = *asHero ? VideoPlace::hero : VideoPlace::board;
    } else {
        const FeatureHost::BoardHandle shown = host_.boardHandle(board);
        job.place = !shown || shown->heroVideos().empty() ? VideoPlace::hero : VideoPlace::board;
    }
    const QUuid id = job.id;
    setVideo(std::move(job));

    const Tasks::Promise done = Tasks::startedPromise();
    readVideoFacts(id, movie, findFrames, done, 1);
    return done->future();
}

void BoardVideos::readVideoFacts(const QUuid& id, const QString& movie, bool findFrames, const Tasks::Promise& done,
                                 int read) {
    if (!frames_) frames_ = VideoWork::extractorOr(nullptr);
    // Taken before the facts: a file saved over the movie meanwhile differs from it.
    const auto stamp = std::make_shared<std::optional<VideoJob::FileStamp>>();
    const QFuture<FrameExtractor::Info> reading =
        QtConcurrent::run(&VideoWork::pool(), [frames = frames_, movie, stamp, stop = readsStop_] {
            using Problem = FrameExtractor::Problem;
            if (stop->load()) throw Problem(Problem::Kind::stopped);
            *stamp = VideoJob::FileStamp::of(movie);
            if (stop->load()) throw Problem(Problem::Kind::stopped);
            return frames->info(movie);
        });
    const auto landed = [this, id, movie, findFrames, done, read, stamp](const QFuture<FrameExtractor::Info>& f) {
        const std::optional<FrameExtractor::Info> facts = movieFactsOf(f, movie);
        if (!video_ || video_->id != id) return done->finish();  // closed or replaced meanwhile
        // A failure of the reader itself (not started, too slow, crashed) says
        // nothing of the movie: it is read once more before the sheet says so.
        if (!facts && read < kFactsTries && readerFailed(f))
            return readVideoFacts(id, movie, findFrames, done, read + 1);
        VideoJob now = *video_;
        if (facts) {
            now.info = facts;
            now.read = *stamp;
            if (!facts->poster) sayVideoFailure(now, WendleWords::videoWithoutPicture());
            if (facts->poster) posters_[movie] = facts->poster;
        } else {
            sayVideoFailure(now, WendleWords::videoUnopened());
        }
        setVideo(std::move(now));
        if (!facts || !findFrames) return done->finish();
        Tasks::whenFinished<void>(this, findBestFrames(), [done](const QFuture<void>&) { done->finish(); });
    };
    landing<FrameExtractor::Info>(this, reading, landed);
}

void BoardVideos::startHeroVideo(const QString& movie, const QUuid& board) {
    if (movie.isEmpty() || !host_.boardHandle(board)) return;
    startVideo(movie, board, std::nullopt, true);
}

void BoardVideos::removeHero(std::size_t index, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { removeHeroVideo(b, index); });
}

std::optional<QImage> BoardVideos::videoPoster(const HeroVideo& video) {
    // Read from the file the video plays: a copy it does not trust is never opened.
    const QString file = videoFile(video);
    if (const auto kept = posters_.find(file); kept != posters_.end()) return kept->second;
    if (file.isEmpty() || postersReading_.contains(file)) return std::nullopt;
    postersReading_.insert(file);
    if (!frames_) frames_ = VideoWork::extractorOr(nullptr);
    const QFuture<FrameExtractor::Info> read =
        QtConcurrent::run(&VideoWork::pool(), [frames = frames_, file, stop = readsStop_] {
            if (stop->load()) throw FrameExtractor::Problem(FrameExtractor::Problem::Kind::stopped);
            return frames->info(file);
        });
    Tasks::whenFinished<FrameExtractor::Info>(this, read, [this, file](const QFuture<FrameExtractor::Info>& f) {
        const std::optional<FrameExtractor::Info> facts = movieFactsOf(f, file);
        postersReading_.erase(file);
        // A failure of the reader itself (not started, too slow, crashed) says
        // nothing of the movie: the next ask reads it again, a few times at most,
        // so a movie that ends the reader each time is not read over and over.
        if (facts || !readerFailed(f) || ++posterFailures_[file] >= kPosterTries) {
            posterFailures_.erase(file);
            posters_[file] = facts ? facts->poster : std::nullopt;
        }
        emit postersRead();
    });
    return std::nullopt;
}

}  // namespace wendle
