#include "Common/Tasks.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoWork.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

// The frame search of a video job: the sharpest frame of each scene, found
// off the GUI thread by the media reader with its progress said on the way,
// and the ticks the video sheet sets on what it found.
namespace wendle {

namespace {

// The largest side of a found frame, and how many the search ticks first.
constexpr int kFoundFrameSide = 960;
constexpr int kFirstTicks = 12;

// The report of the finished search, or none with the reason logged.
std::optional<FrameExtractor::Report> reportOf(const QFuture<FrameExtractor::Report>& search, const QString& movie) {
    try {
        return Tasks::resultOf(search);
    } catch (const FrameExtractor::Problem& problem) {
        qCInfo(lcModel).noquote() << "Frame search: none for" << movie << "-" << problem.what();
    } catch (const std::exception& error) {
        qCWarning(lcModel).noquote() << "Frame search: searching" << movie << "failed -" << error.what();
    }
    return std::nullopt;
}

}  // namespace

BoardVideos::Task BoardVideos::findBestFrames() {
    if (!video_ || video_->extracting) return Tasks::done();
    VideoJob job = *video_;
    job.extracting = true;
    job.progress = 0;
    job.failed.reset();
    job.failedNote.reset();
    const QUuid id = job.id;
    const QString movie = job.url;
    const int samples = FrameExtractor::frameCount(job.info ? job.info->duration : 0);
    setVideo(std::move(job));

    if (!frames_) frames_ = VideoWork::extractorOr(nullptr);
    // Said on the working thread; lands on the GUI thread while the model lives.
    const QPointer<BoardVideos> self(this);
    const FrameExtractor::Progress progress = [self, id](double fraction) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, fraction] {
                if (!self || !self->video_ || self->video_->id != id || self->video_->report) return;
                VideoJob now = *self->video_;
                now.progress = fraction;
                self->setVideo(std::move(now));
            },
            Qt::QueuedConnection);
    };
    const QFuture<FrameExtractor::Report> search =
        onPool(QtConcurrent::run(&VideoWork::pool(), [frames = frames_, movie, samples, progress, stop = videoStop_] {
            return frames->analyse(movie, samples, kFoundFrameSide, progress, stop);
        }));
    return landing<FrameExtractor::Report>(this, search, [this, id, movie](const QFuture<FrameExtractor::Report>& f) {
        std::optional<FrameExtractor::Report> report = reportOf(f, movie);
        if (!video_ || video_->id != id) return;  // closed or replaced meanwhile
        VideoJob now = *video_;
        if (report) {
            now.picked = FrameExtractor::bestPicks(report->frames, kFirstTicks);
            now.report = std::move(report);
            now.progress = 1;
        } else {
            now.extracting = false;
            const WendleWords::VideoFailure failure = WendleWords::videoWithoutStills();
            now.failed = failure.failed;
            now.failedNote = failure.note;
        }
        setVideo(std::move(now));
    });
}

void BoardVideos::setVideoPicked(std::set<int> picked) {
    if (!video_ || video_->adding) return;
    VideoJob job = *video_;
    job.picked = std::move(picked);
    setVideo(std::move(job));
}

void BoardVideos::setVideoLoopPicked(std::set<int> picked) {
    if (!video_ || video_->adding) return;
    VideoJob job = *video_;
    job.loopPicked = std::move(picked);
    setVideo(std::move(job));
}

}  // namespace wendle
