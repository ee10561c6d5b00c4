#pragma once
#include "WendleMedia/LoopSound.h"
#include "WendleMedia/Unplayable.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace wendle {

struct LoopShared;

// A small player of a board's video: plays the file over and over without a
// gap, silent until sound is asked for, and seeks to the exact frame. One
// decoding thread per player keeps a queue of at most three pictures scaled to
// the size they are drawn at; the player's own thread takes the newest one
// due. Opening, decoding and their failures never reach past it: a file that
// cannot be played gives `unplayable()` and the pictures shown stay. Used on
// one thread (the GUI thread), except for the decoding it starts. Pictures
// are told, not polled for: after each frame() the player says pictureDue
// once, when the next picture comes due (or lands, when none was ready).
class LoopPlayer : public QObject {
    Q_OBJECT
public:
    // Monotonic seconds; the steady clock unless a test gives its own.
    using Clock = std::function<double()>;
    struct Options {
        Clock clock;
        // Where sound goes when it is asked for; the system's audio output unless given.
        SoundOpener sound;
        // How long opening may take (a file on a stalled mount costs one video, not the window).
        std::chrono::milliseconds openLimit{5000};
        // How long going away waits for the decoding thread to end, unless its
        // read is known to stick; past it the thread is let go to end on its own.
        std::chrono::milliseconds letGoWait{250};
        // Called on the decoding thread once the header is read (with 0), then
        // after each packet read (with how many so far); tests hold or slow the
        // decoding there as a drive that stops answering, or answers slowly, would.
        std::function<void(long packetsRead)> reading;
    };

    explicit LoopPlayer(QString path);
    LoopPlayer(QString path, Options options);
    ~LoopPlayer() override;
    LoopPlayer(const LoopPlayer&) = delete;
    LoopPlayer& operator=(const LoopPlayer&) = delete;

    // Starts the decoding thread, which opens the file; once only.
    void open();
    bool isOpen() const;
    // The decoding thread has ended (or never began). One given up on while a
    // read sticks (a stalled mount) ends only when the read returns.
    bool ended() const;
    std::optional<Unplayable> unplayable() const;
    // The file's own length in seconds, or that of a pass as played once one
    // has ended short of it (a cut file); 0 while unknown or when the file does not say.
    double duration() const;

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Jumps to the picture on screen at `seconds` (clamped at 0); seeks asked
    // for while one is under way coalesce, the newest winning.
    void seek(double seconds);
    // Seconds into the current pass of the loop.
    double position() const;

    // Turning sound on opens the output and starts decoding sound; an output
    // that cannot be opened leaves the player silent (logged), and the answer
    // says whether sound is off. Turning it off closes the output at once.
    bool setMuted(bool muted);
    bool isMuted() const { return !output_; }

    // The size pictures are drawn at, in device pixels (made at most 1920 on either side, in its shape).
    void setFrameSize(QSize devicePixels);
    // The newest due picture, taken from the queue; the last one shown while
    // none is due; a null image before the first. Arms the next pictureDue.
    const QImage& frame();

    // For tests and measurements: blocks until a picture is due and the newest
    // due one has been decoded (or the player gave up), at most `seconds`;
    // whether one is due.
    bool waitForDue(double seconds);
    // Blocks until opening ended one way or the other, at most `seconds`.
    bool waitUntilOpened(double seconds);

    struct Stats {
        std::size_t mostQueued = 0;  // the longest the queue ever was
        long framesMade = 0;
        long framesShown = 0;
        double latestSeam = 0;  // seconds the first picture of a pass was shown after it was due
        double latestAny = 0;   // the same for any picture
    };
    Stats stats() const;

signals:
    // Opened, the length learnt (again, once a pass has ended) or unplayable.
    void changed();
    // A newer picture is due: frame() gives it. Said once for each frame()
    // (and after the open, play() and a seek), never while paused with none due.
    void pictureDue();

private:
    double clockNow() const;
    double runningTime() const;
    void anchorAt(double runningTime);
    void giveUpOpening();
    // Playing, or waiting for the first picture of the open or a seek, with no
    // picture and no read of the file coming back for the open limit: a read
    // stuck on a mount that stopped answering gives the video up as it does
    // while opening.
    void giveUpStarving();
    // Under the lock: the starving watch runs while a picture is waited for and none is queued.
    void watchStarving();
    bool waitingForPicture() const;
    // Under the lock: unreadable, and the decoding told to stop.
    void abandon();
    // Takes the newest due picture into shown_.
    void takeDue();
    // Times the next pictureDue: when the front of the queue comes due, or when one lands.
    void armDue();

    QString path_;
    Options options_;
    std::shared_ptr<LoopShared> shared_;
    std::jthread thread_;
    std::unique_ptr<SoundOutput> output_;
    std::shared_ptr<SoundRing> ring_;
    bool started_ = false;
    bool playing_ = true;
    // The running timeline: at clock reading `anchorClock_` it stood at
    // `anchorTime_`; it waits at the first picture of a seek until that shows.
    double anchorClock_ = 0;
    double anchorTime_ = 0;
    bool anchored_ = false;
    long generation_ = 0;
    QImage shown_;
    QTimer* due_ = nullptr;
    QTimer* starving_ = nullptr;
    long readsWatched_ = 0;  // the decoder's packets read when the starving watch last looked
    long framesShown_ = 0;
    double latestSeam_ = 0;
    double latestAny_ = 0;
};

}  // namespace wendle
