/*
 * Plays one video file through a loop player that is made on demand and can be released and
 * reopened, while the wish to play, the mute state and the clock stay here. start() opens the
 * player, whose changed signal leads to learn(); watch() runs the timer whose tick() reads the
 * player's position into the clock. A static table maps each file to weak references, filled by
 * make() and pruned by the destructor, so find() reaches a live control without the table keeping
 * it alive.
 */
#include "WendleModel/Videos/VideoControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace wendle {

namespace {

// Each file's controls, oldest first, held weakly; gone ones leave as they go.
std::map<QString, std::vector<std::weak_ptr<VideoControl>>>& liveControls() {
    static std::map<QString, std::vector<std::weak_ptr<VideoControl>>> table;
    return table;
}

constexpr int kTickMilliseconds = 200;

}  // namespace

VideoControl::VideoControl(QString file, double length, LoopPlayer::Options options)
    : file_(std::move(file)), options_(std::move(options)) {
    // A length of 0 stands for unknown: positions are then not wrapped, and seek() can only land
    // on 0.
    clock_.length = std::isfinite(length) && length > 0 ? length : 0;
    ticker_.setInterval(kTickMilliseconds);
    connect(&ticker_, &QTimer::timeout, this, &VideoControl::tick);
}

std::shared_ptr<VideoControl> VideoControl::make(const QString& file, double length) {
    return make(file, length, LoopPlayer::Options{});
}

std::shared_ptr<VideoControl> VideoControl::make(const QString& file, double length, LoopPlayer::Options options) {
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<VideoControl> control(new VideoControl(file, length, std::move(options)));
    liveControls()[file].push_back(control);
    return control;
}

std::shared_ptr<VideoControl> VideoControl::find(const QString& file) {
    const auto found = liveControls().find(file);
    if (found == liveControls().end()) return nullptr;
    // An entry can have expired while its control is still being destroyed; lock() then gives null
    // and the next older one is tried.
    for (auto newest = found->second.rbegin(); newest != found->second.rend(); ++newest)
        if (auto control = newest->lock()) return control;
    return nullptr;
}

VideoControl::~VideoControl() {
    const auto found = liveControls().find(file_);
    if (found == liveControls().end()) return;
    // This control's own entry has expired by now; other controls of the file keep theirs.
    std::erase_if(found->second, [](const std::weak_ptr<VideoControl>& entry) { return entry.expired(); });
    if (found->second.empty()) liveControls().erase(found);
}

void VideoControl::start() {
    if (player_) {
        if (playing_) player_->play();
        return;
    }
    player_ = std::make_unique<LoopPlayer>(file_, options_);
    // Connected before open(), so that whatever the player reports while opening reaches learn().
    connect(player_.get(), &LoopPlayer::changed, this, &VideoControl::learn);
    if (!playing_) player_->pause();
    if (clock_.time > 0) player_->seek(clock_.time);
    player_->open();
    // Asks the new player for the sound that was on; if it answers muted, muted_ follows and
    // changed() goes out.
    if (!muted_) setMuted(false);
}

void VideoControl::letGo() {
    if (!player_) return;
    const double at = player_->position();
    // The position may run on over several passes: 25 s into a 10 s video is kept as 5 s.
    if (std::isfinite(at)) clock_.time = clock_.length > 0 ? std::fmod(at, clock_.length) : at;
    player_.reset();
}

void VideoControl::togglePlay() {
    playing_ = !playing_;
    if (player_) {
        if (playing_)
            player_->play();
        else
            player_->pause();
    }
    emit changed();
}

void VideoControl::setMuted(bool muted) {
    // With a player its answer counts, not the request; without one the wish is kept until start()
    // tries it.
    const bool now = player_ ? player_->setMuted(muted) : muted;
    if (now == muted_) return;
    muted_ = now;
    emit changed();
}

void VideoControl::seek(double to) {
    // With a length of 10, 12 becomes 10 and -3 becomes 0.
    double target = to > clock_.length ? clock_.length : to;
    if (!(target >= 0)) target = 0;  // below 0, or not a number
    if (player_) player_->seek(target);
    clock_.time = target;
    emit clockChanged();
}

void VideoControl::watch(bool on) {
    // Never below none: a leave without its arrival must not keep a later arrival from ticking.
    watchers_ = std::max<qint64>(watchers_ + (on ? 1 : -1), 0);
    if (watchers_ > 0) {
        if (!ticker_.isActive()) ticker_.start();
    } else {
        ticker_.stop();
    }
}

void VideoControl::tick() {
    if (!player_) return;
    const double s = player_->position();
    if (!std::isfinite(s)) return;
    clock_.time = clock_.length > 0 ? std::fmod(s, clock_.length) : s;
    emit clockChanged();
}

// What the player found out: the file's own length, or that it cannot be played.
void VideoControl::learn() {
    if (!player_) return;
    // The player's signal does not say what changed, so each part is compared with what is stored
    // and only a real change is announced.
    if (const auto trouble = player_->unplayable(); trouble != unplayable_) {
        unplayable_ = trouble;
        emit changed();
    }
    const double length = player_->duration();
    if (std::isfinite(length) && length > 0 && length != clock_.length) {
        clock_.length = length;
        emit clockChanged();
    }
}

QString VideoControl::minutesSecondsText(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    // Beyond what a whole second count holds no video goes; clamped rather than overflowing.
    const double whole = std::trunc(std::min(seconds, static_cast<double>(std::numeric_limits<qint64>::max() / 2)));
    const qint64 s = whole < 0 ? 0 : static_cast<qint64>(whole);
    // 75.9 seconds give 1:15, and 3605 give 60:05.
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace wendle
