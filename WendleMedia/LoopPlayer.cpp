#include "WendleMedia/LoopPlayer.h"

#include "WendleMedia/LoopDecoder.h"
#include "WendleMedia/LoopShared.h"
#include "WendleMedia/PlayerLog.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPlayer, "wendle.player")

namespace wendle {

namespace {

constexpr double kDueSlack = 1e-6;
constexpr double kSlipAfter = 0.25;
// The longest the player waits before looking at its clock again: a clock
// that runs unlike the timers (the sound device's, a test's) is read this often.
constexpr int kLongestDueWaitMs = 100;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LoopPlayer::LoopPlayer(QString path) : LoopPlayer(std::move(path), Options{}) {}

LoopPlayer::LoopPlayer(QString path, Options options)
    : path_(std::move(path)), options_(std::move(options)), shared_(std::make_shared<LoopShared>()) {
    if (!options_.clock) options_.clock = &steadySeconds;
    if (!options_.sound) options_.sound = &openSystemSound;
    due_ = new QTimer(this);
    due_->setSingleShot(true);
    due_->setTimerType(Qt::PreciseTimer);
    connect(due_, &QTimer::timeout, this, &LoopPlayer::pictureDue);
    starving_ = new QTimer(this);
    starving_->setSingleShot(true);
    starving_->setInterval(options_.openLimit + std::chrono::milliseconds(500));
    connect(starving_, &QTimer::timeout, this, &LoopPlayer::giveUpStarving);
}

LoopPlayer::~LoopPlayer() {
    output_.reset();
    std::unique_lock hold(shared_->lock);
    // Given up on already: its open or a read has stuck past its limit.
    const bool stuck = shared_->stopping.load();
    shared_->stop = true;
    shared_->stopping = true;
    shared_->news = nullptr;
    shared_->pictureNews = nullptr;
    shared_->wake.notify_all();
    if (!thread_.joinable()) return;
    // A read stuck on a dead mount cannot be ended from here: the thread is let
    // go with what it shares, and ends when the read does; one known to stick is not waited for.
    const auto wait = stuck ? std::chrono::milliseconds(0) : options_.letGoWait;
    if (shared_->arrived.wait_for(hold, wait, [&] { return shared_->finished; })) {
        hold.unlock();
        thread_.join();
    } else {
        qCWarning(lcPlayer) << "the decoding of" << path_ << "is stuck in a read; it is left to end by itself";
        thread_.detach();
    }
}

void LoopPlayer::open() {
    if (thread_.joinable()) return;
    {
        std::lock_guard hold(shared_->lock);
        shared_->news = [this] {
            if (!QCoreApplication::instance()) return;
            QMetaObject::invokeMethod(this, [this] {
                {
                    // Opened: the first picture is waited for within the same limit as any other.
                    std::lock_guard hold(shared_->lock);
                    watchStarving();
                }
                emit changed();
            }, Qt::QueuedConnection);
        };
        shared_->pictureNews = [this] {
            if (QCoreApplication::instance()) QMetaObject::invokeMethod(this, &LoopPlayer::armDue, Qt::QueuedConnection);
        };
        shared_->wanting = true;
    }
    thread_ = std::jthread([path = path_, limit = options_.openLimit, shared = shared_, reading = options_.reading] {
        runLoopDecoder(path, limit, shared, reading);
    });
    // The open's own limit ends a read that returns; one that never returns is given up here.
    if (QCoreApplication::instance()) {
        auto* watch = new QTimer(this);
        watch->setSingleShot(true);
        connect(watch, &QTimer::timeout, this, &LoopPlayer::giveUpOpening);
        watch->start(options_.openLimit + std::chrono::milliseconds(500));
    }
}

void LoopPlayer::giveUpOpening() {
    {
        std::lock_guard hold(shared_->lock);
        if (shared_->opened || shared_->trouble) return;
        abandon();
    }
    qCWarning(lcPlayer) << "opening" << path_ << "did not end in time";
    emit changed();
}

void LoopPlayer::giveUpStarving() {
    {
        std::lock_guard hold(shared_->lock);
        if (!waitingForPicture() || !shared_->queue.empty() || shared_->trouble || shared_->finished) return;
        // Reads still come back: the decoding is slow, not stuck.
        if (const long read = shared_->packetsRead.load(); read != readsWatched_) {
            readsWatched_ = read;
            starving_->start();
            return;
        }
        abandon();
    }
    qCWarning(lcPlayer) << "reading" << path_ << "stopped answering while a picture was waited for";
    emit changed();
}

void LoopPlayer::abandon() {
    shared_->trouble = Unplayable::unreadable;
    shared_->stopping = true;
    shared_->arrived.notify_all();
}

bool LoopPlayer::isOpen() const {
    std::lock_guard hold(shared_->lock);
    return shared_->opened && !shared_->trouble;
}

bool LoopPlayer::ended() const {
    std::lock_guard hold(shared_->lock);
    return !thread_.joinable() || shared_->finished;
}

std::optional<Unplayable> LoopPlayer::unplayable() const {
    std::lock_guard hold(shared_->lock);
    return shared_->trouble;
}

double LoopPlayer::duration() const {
    std::lock_guard hold(shared_->lock);
    // A cut file plays less than its header says: what plays is its length.
    const double claimed = shared_->duration, played = shared_->passLength;
    return claimed > 0 && played > 0 && played < claimed ? played : claimed;
}

double LoopPlayer::clockNow() const { return options_.clock(); }

double LoopPlayer::runningTime() const {
    if (!anchored_ || !playing_) return anchorTime_;
    double next = 0;
    if (output_ && ring_ && ring_->nextTime(next)) return next - output_->unplayedSeconds();
    return anchorTime_ + (clockNow() - anchorClock_);
}

void LoopPlayer::anchorAt(double runningTime) {
    anchorTime_ = runningTime;
    anchorClock_ = clockNow();
}

void LoopPlayer::play() {
    if (playing_) return;
    playing_ = true;
    anchorAt(anchorTime_);
    if (ring_) ring_->hold(false);
    armDue();
}

void LoopPlayer::pause() {
    if (!playing_) return;
    anchorTime_ = runningTime();
    playing_ = false;
    if (ring_) ring_->hold(true);
    armDue();
}

void LoopPlayer::seek(double seconds) {
    double target = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    {
        std::lock_guard hold(shared_->lock);
        const double length = shared_->passLength > 0 ? shared_->passLength : shared_->duration;
        if (length > 0) target = std::min(target, length);
        generation_ = ++shared_->generation;
        shared_->seekTo = target;
        shared_->queue.clear();
        shared_->wake.notify_all();
    }
    if (ring_) ring_->clear();
    anchored_ = false;
    anchorTime_ = target;
    armDue();
}

double LoopPlayer::position() const {
    double length = 0;
    {
        std::lock_guard hold(shared_->lock);
        length = shared_->passLength > 0 ? shared_->passLength : shared_->duration;
    }
    const double t = std::max(runningTime(), 0.0);
    return length > 0 ? std::fmod(t, length) : t;
}

bool LoopPlayer::setMuted(bool muted) {
    if (muted == isMuted()) return muted;
    if (muted) {
        anchorAt(runningTime());
        {
            std::lock_guard hold(shared_->lock);
            shared_->sound.reset();
        }
        output_.reset();  // closes the device now
        ring_.reset();
        return true;
    }
    std::unique_ptr<SoundOutput> output = options_.sound();
    if (!output) {
        qCWarning(lcPlayer) << "no audio output to play the sound of" << path_;
        return true;
    }
    auto ring = std::make_shared<SoundRing>(output->rate(), output->channels());
    if (!output->start(ring)) {
        qCWarning(lcPlayer) << "the audio output refused the sound of" << path_;
        return true;
    }
    ring->hold(!playing_);
    anchorAt(runningTime());
    {
        std::lock_guard hold(shared_->lock);
        shared_->sound = ring;
        shared_->wake.notify_all();
    }
    output_ = std::move(output);
    ring_ = std::move(ring);
    armDue();
    return false;
}

void LoopPlayer::setFrameSize(QSize devicePixels) {
    std::lock_guard hold(shared_->lock);
    shared_->target = devicePixels.isEmpty() ? QSize() : devicePixels;
}

const QImage& LoopPlayer::frame() {
    takeDue();
    armDue();
    return shown_;
}

void LoopPlayer::takeDue() {
    std::lock_guard hold(shared_->lock);
    auto& queue = shared_->queue;
    if (!anchored_ && !queue.empty()) {
        // The clock starts (again) when the first picture of the open or the seek is there.
        anchored_ = true;
        anchorAt(queue.front().due);
    }
    if (!anchored_) return;
    const double now = runningTime();
    bool took = false;
    double due = 0;
    while (!queue.empty() && queue.front().due <= now + kDueSlack) {
        LoopFrame& next = queue.front();
        if (next.passStart) latestSeam_ = std::max(latestSeam_, now - next.due);
        latestAny_ = std::max(latestAny_, now - next.due);
        due = next.due;
        shown_ = std::move(next.image);
        queue.pop_front();
        took = true;
    }
    if (took) {
        ++framesShown_;
        shared_->wake.notify_all();
        // A machine too busy to decode in time: a silent video's clock waits for its
        // pictures rather than running ever further ahead of them.
        if (!output_ && playing_ && now - due > kSlipAfter) anchorAt(due);
    }
}

void LoopPlayer::armDue() {
    if (!QCoreApplication::instance()) return;
    double wait = 0;
    {
        std::lock_guard hold(shared_->lock);
        const auto& queue = shared_->queue;
        shared_->wanting = queue.empty();
        if (queue.empty()) {
            // The decoder tells when the next one lands, within its time while playing.
            due_->stop();
            watchStarving();
            return;
        }
        starving_->stop();
        if (anchored_) {
            const double until = queue.front().due - runningTime();
            if (!playing_ && until > kDueSlack) {
                // Paused: nothing comes due until play().
                due_->stop();
                return;
            }
            wait = std::max(until, 0.0);
        }
    }
    due_->start(std::clamp(static_cast<int>(std::ceil(wait * 1000)), 0, kLongestDueWaitMs));
}

void LoopPlayer::watchStarving() {
    if (!shared_->queue.empty() || !waitingForPicture() || !shared_->opened || shared_->finished) starving_->stop();
    else if (!starving_->isActive()) {
        readsWatched_ = shared_->packetsRead.load();
        starving_->start();
    }
}

bool LoopPlayer::waitingForPicture() const { return playing_ || !anchored_; }

bool LoopPlayer::waitForDue(double seconds) {
    std::unique_lock hold(shared_->lock);
    return shared_->arrived.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
        if (shared_->trouble || shared_->finished) return true;
        const auto& queue = shared_->queue;
        if (queue.empty()) return false;
        if (!anchored_) return true;
        // Due, and the newest due is there: a later picture has come, or the queue is full.
        const double now = runningTime() + kDueSlack;
        return queue.front().due <= now && (queue.back().due > now || queue.size() >= shared_->room());
    }) && !shared_->queue.empty();
}

bool LoopPlayer::waitUntilOpened(double seconds) {
    std::unique_lock hold(shared_->lock);
    return shared_->arrived.wait_for(hold, std::chrono::duration<double>(seconds), [&] {
        return shared_->opened || shared_->trouble || shared_->finished;
    });
}

LoopPlayer::Stats LoopPlayer::stats() const {
    std::lock_guard hold(shared_->lock);
    return Stats{shared_->mostQueued, shared_->framesMade, framesShown_, latestSeam_, latestAny_};
}

}  // namespace wendle
