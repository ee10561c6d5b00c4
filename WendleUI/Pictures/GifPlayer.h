#pragma once
#include "WendleUI/Pictures/LoopClock.h"
#include "WendleUI/Pictures/LoopFrames.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace wendle {

// Plays one animated picture for one view: the file's frames at the size the
// view draws them, from the shared decoder; each frame stays up for its own
// delay from the moment it shows, by one one-shot timer; after the last comes
// the first. Stopped, it keeps the frame it shows and goes on from there when
// started again. A single frame arms nothing. `shown` says a new frame is up.
class GifPlayer final : public QObject {
    Q_OBJECT
public:
    using ClockMaker = std::function<std::unique_ptr<LoopClock>()>;
    // Every player made after this uses clocks from `maker` (none: QTimer's); tests.
    static void setClockMaker(ClockMaker maker);

    explicit GifPlayer(LoopFrames& frames = LoopFrames::shared(), QObject* parent = nullptr);
    // The file and the size its frames are drawn at, in device pixels, with
    // the part of them shown (`LoopFrames::frames`); the same again changes
    // nothing, another file starts from its first frame once its frames are
    // there (one that gives none leaves what shows).
    void load(const QString& path, QSize size, QSize crop = {});
    // Runs the timer (the view is on screen and moving), or stops it.
    void setRunning(bool running);
    bool running() const { return running_; }
    // The frame on show; null while there is none.
    QImage frame() const;
    std::size_t index() const { return index_; }
    std::size_t count() const { return set_ ? set_->count() : 0; }
    const LoopClock& clock() const { return *clock_; }
    // How long the frame on show stays up, in milliseconds; 0 with no frames.
    int delay() const;

signals:
    void shown();

private:
    void take(LoopFrames::Set set);
    void schedule();
    void advance();

    LoopFrames& frames_;
    std::unique_ptr<LoopClock> clock_;
    QString path_;
    QSize size_;
    QSize crop_;
    LoopFrames::Set set_;
    QString setPath_;  // the file set_ is of
    std::size_t index_ = 0;
    bool running_ = false;
};

}  // namespace wendle
