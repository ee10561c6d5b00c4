#include "WendleUI/Pictures/GifPlayer.h"

#include <QPointer>
#include <QTimer>

namespace wendle {

namespace {

class TimerLoopClock final : public LoopClock {
public:
    TimerLoopClock() {
        timer_.setSingleShot(true);
        // To the millisecond: coarse timers of one interval drift onto a common
        // beat, so every loop on screen would change frame in the same frame.
        timer_.setTimerType(Qt::PreciseTimer);
    }
    void arm(int ms, std::function<void()> fire) override {
        timer_.stop();
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
        timer_.start(ms);
    }
    void disarm() override { timer_.stop(); }
    bool armed() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

GifPlayer::ClockMaker& loopClockMaker() {
    static GifPlayer::ClockMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<LoopClock> timerLoopClock() { return std::make_unique<TimerLoopClock>(); }

void GifPlayer::setClockMaker(ClockMaker maker) { loopClockMaker() = std::move(maker); }

GifPlayer::GifPlayer(LoopFrames& frames, QObject* parent)
    : QObject(parent), frames_(frames), clock_(loopClockMaker() ? loopClockMaker()() : timerLoopClock()) {
    connect(&frames_, &LoopFrames::landed, this, [this](const QString& path) {
        if (path != path_) return;
        if (LoopFrames::Set set = frames_.frames(path_, size_, crop_); set && set != set_) take(std::move(set));
    });
}

void GifPlayer::load(const QString& path, QSize size, QSize crop) {
    if (path == path_ && size == size_ && crop == crop_) return;
    path_ = path;
    size_ = size;
    crop_ = crop;
    // What shows stays until the new frames are there; a file that gives none leaves it.
    if (LoopFrames::Set set = frames_.frames(path_, size_, crop_)) take(std::move(set));
}

void GifPlayer::take(LoopFrames::Set set) {
    if (!set || set->images.empty()) return;
    // The same picture at another size goes on from the frame on show, its timer kept.
    const bool goOn = set_ && setPath_ == path_ && set_->count() == set->count();
    set_ = std::move(set);
    setPath_ = path_;
    if (!goOn) index_ = 0;
    emit shown();
    if (!goOn || !clock_->armed()) schedule();
}

void GifPlayer::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    if (running) schedule();
    else clock_->disarm();
}

QImage GifPlayer::frame() const { return set_ ? set_->images[index_] : QImage(); }

int GifPlayer::delay() const { return set_ ? set_->delays[index_] : 0; }

void GifPlayer::schedule() {
    clock_->disarm();
    if (!running_ || !set_ || set_->count() < 2) return;
    QPointer<GifPlayer> self(this);
    clock_->arm(set_->delays[index_], [self] {
        if (self) self->advance();
    });
}

void GifPlayer::advance() {
    if (!set_) return;
    index_ = (index_ + 1) % set_->count();
    emit shown();
    schedule();
}

}  // namespace wendle
