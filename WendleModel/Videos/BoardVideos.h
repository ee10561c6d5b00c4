#pragma once
#include "Common/Tasks.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/FrameExtractor.h"
#include "WendleModel/Videos/VideoCopier.h"
#include "WendleModel/Videos/VideoJob.h"
#include "WendleModel/Videos/VideoStills.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

namespace WendleWords {
struct VideoFailure;
}

// The hero-video jobs: the one movie the user brought to a board with its
// facts, frame search, ticks and adding, the hero videos taken off a board,
// and the posters of the videos boards show. Movie work runs off the GUI
// thread through the frame extractor; late results of a closed job are
// dropped, and whatever is still going stops when the videos go.
class BoardVideos final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    // `frames`: none: the media reader beside the program, made the first time it is needed.
    BoardVideos(FeatureHost& host, std::shared_ptr<FrameExtractor> frames, QObject* parent = nullptr);
    ~BoardVideos() override;

    // The movie the user brought to a board, shown by the video sheet while it
    // holds a job; none closes it, and the late results of a closed job are
    // dropped.
    const std::optional<VideoJob>& video() const { return video_; }
    void setVideo(std::optional<VideoJob> value);
    // The sheet's choice of place for the current job.
    void setVideoPlace(VideoPlace place);
    // A new current job for the movie: only its frames when `findFrames`,
    // else hero when asked, a card when asked not to be, else hero on a board
    // without a hero video (or no such board). Its facts and poster are read
    // off the GUI thread; the task ends when they have landed (and, with
    // `findFrames`, the frame search has ended too).
    Task startVideo(const QString& movie, const QUuid& board, std::optional<Point> at, std::optional<bool> asHero,
                    bool findFrames = false);
    // A movie the user chose for the board's hero video: a job that makes it
    // the hero. The file is only read. Nothing for no movie or an unknown board.
    void startHeroVideo(const QString& movie, const QUuid& board);
    // The frame search of the current job: the sharpest frame of each scene
    // found off the GUI thread by the media reader, its progress said
    // meanwhile, the best twelve picked when it lands. Nothing without a job
    // or while a search runs or has succeeded.
    Task findBestFrames();
    // The sheet's ticks: the report's frames to add as stills, and those around
    // which loops are made. Nothing without a job or while adding runs.
    void setVideoPicked(std::set<int> picked);
    void setVideoLoopPicked(std::set<int> picked);
    // The user's confirmation: a movie that lies outside the store's videos
    // folder is copied there off the GUI thread (unless only its frames are
    // wanted), the ticked stills and the loops are made and stored off it
    // too, then the video, stills and loops go on the board in one undo step
    // and the job closes. Nothing without facts or a report, or while adding
    // already runs. When the job's board is gone (also once the work is done)
    // nothing is added, the copy goes, and the failure is said.
    Task addVideo();
    // A file is there and lies outside this videos folder, both with their
    // links resolved (a linked home names one folder two ways). Reads the
    // disk: never on the GUI thread.
    static bool videoNeedsCopy(const QString& movie, const QString& videosFolder);
    // Takes the board's hero video at this index off the board, one undo step.
    void removeHero(std::size_t index, const QUuid& board);
    // The poster of a video shown on a board, read from the file it plays
    // (videoFile) off the GUI thread the first time it is asked (said with
    // postersRead); none until then, and none for
    // a movie without a picture. A read the reader failed at (not started, too
    // slow, crashed) is tried again at the next ask, up to three reads in all.
    std::optional<QImage> videoPoster(const HeroVideo& video);
    // A still of every video the board holds (Board::allVideos), by path,
    // through the posters: lands once each has been read; a movie the reader
    // gives up on, or without a picture, has none (and is read again at the
    // next call: its file may have come since). An unknown board: none.
    QFuture<VideoStills> videoStills(const QUuid& board);

signals:
    // The current job was set (also to an equal value).
    void changed();
    // A poster asked for has been read.
    void postersRead();
    // Copies named by another path to the store were found to lie in its
    // videos folder: videoFile now gives them.
    void copiesFound();

private:
    // Adding (BoardVideosAdding.cpp): the stills and loops made off the GUI
    // thread, then the board changed, unless the job closed meanwhile.
    void addVideoPictures(const VideoJob& taken, std::optional<QString> copy, const Tasks::Promise& done);
    void removeVideoCopyOf(const QString& copy);
    // The job's facts and poster, read off the GUI thread (this is the
    // `read`th read); lands on the job while it is the current one.
    void readVideoFacts(const QUuid& id, const QString& movie, bool findFrames, const Tasks::Promise& done, int read);
    void failForGoneBoard();
    void failAdding(const WendleWords::VideoFailure& failure);
    void readReplacedVideo(const Tasks::Promise& done);
    // Work handed to the video pool: the videos wait for it (after asking it
    // to stop) when they go, so nothing they started outlives them; reads of
    // facts and posters, which write nothing and touch nothing of the videos,
    // are not waited for (a stat on a drive that stopped answering never
    // returns).
    template <class T>
    QFuture<T> onPool(QFuture<T> work) {
        keepRunning(QFuture<void>(work));
        return work;
    }
    void keepRunning(QFuture<void> work);
    // The sheet's copies under way: as the videos go they are waited for as
    // long as a copy takes to stop between two chunks, and no longer, so one
    // stuck in a read on a drive that stopped answering ends by itself later.
    struct CopiesUnderWay {
        std::mutex lock;
        std::condition_variable ended;
        int count = 0;
    };

    FeatureHost& host_;
    std::optional<VideoJob> video_;
    std::shared_ptr<FrameExtractor> frames_;
    std::map<QString, std::optional<QImage>> posters_;  // by file; none: it has no picture
    std::set<QString> postersReading_;
    // Reads of a poster that failed for a reason of the reader's, by file; at
    // kPosterTries of them the file is taken to have no picture.
    std::map<QString, int> posterFailures_;
    static constexpr int kPosterTries = 3;
    // Reads of a job's facts, when the reader fails at the first.
    static constexpr int kFactsTries = 2;
    // Asks the current job's search, loops and copies to stop; a new flag for each new job.
    std::shared_ptr<std::atomic<bool>> videoStop_ = std::make_shared<std::atomic<bool>>(false);
    // Set as the videos go: the reads of facts and posters still queued, or
    // held up before the reader, end unread.
    std::shared_ptr<std::atomic<bool>> readsStop_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<QFuture<void>> running_;
    std::shared_ptr<CopiesUnderWay> copiesUnderWay_ = std::make_shared<CopiesUnderWay>();

    // ---- Copies of the boards' videos in the store (BoardVideosCopies.cpp) ----
public:
    // Makes sure every video of these boards (none: every board) has its own
    // copy in the store, so it plays when the user's file is moved or gone. Only
    // the paths are taken here and claimed in videosBeingCopied; what exists and
    // the copies are looked at and made on the copier's thread, and each copy
    // made is recorded on every board with that path, without an undo step or
    // edited stamp. Nothing is shown; a failure is logged once per path and kind.
    void copyVideosIn(const std::optional<std::vector<QUuid>>& boards);
    // Source paths whose copy is claimed or under way (in memory only).
    const std::set<QString>& videosBeingCopied() const { return videosBeingCopied_; }
    // The file a video on a board plays: its copy when the copy lies in the
    // store's videos folder (by its path now, or by another path the copier
    // found to be that folder), else the user's own file. Decided on the path's
    // words alone (no disk read): a copy that is gone fails in the player.
    QString videoFile(const HeroVideo& video) const;
    // Quitting: the copy under way ends at once, leaving nothing half-written,
    // and nothing more is copied.
    void stopCopies();
    // Boards were deleted: the copies of files no board has a video of any
    // more end (the one under way between two chunks, leaving nothing), for
    // there is nowhere to record them.
    void boardsDeleted();

private:
    void landVideoCopy(const VideoCopier::Ended& ended);

    std::set<QString> videosBeingCopied_;
    // Other paths to the store's videos folder, as the boards' copies name it.
    std::set<QString> videosFolderNames_;
    std::set<std::pair<QString, int>> copyFailuresLogged_;  // path and problem kind
    bool copiesStopped_ = false;
    std::unique_ptr<VideoCopier> copier_;  // made with the first copy asked for
};

}  // namespace wendle
