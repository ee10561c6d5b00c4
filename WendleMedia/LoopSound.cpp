/*
 * Carries sound from the thread that pushes it to the audio device, which pulls it through a
 * QIODevice. The bytes, the read offset and the film time at that offset change together under one
 * lock, so the time always fits the samples left. Nothing here resamples, so a ring must have the
 * rate and channels of the output it is started with.
 */
#include "WendleMedia/LoopSound.h"

#include "WendleMedia/PlayerLog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>

namespace wendle {

void SoundRing::push(const char* data, qsizetype bytes, double time) {
    std::lock_guard hold(lock_);
    // The given time counts only when the ring is empty; otherwise the new samples are taken to
    // follow straight on from those waiting.
    if (front_ == bytes_.size()) {
        bytes_.clear();
        front_ = 0;
        frontTime_ = time;
        timed_ = true;
    } else if (front_ > (1 << 20)) {
        // Removing taken bytes moves the rest down, so it is put off until more than 1 MiB has
        // been taken.
        bytes_.remove(0, front_);
        front_ = 0;
    }
    bytes_.append(data, bytes);
    grew_.notify_all();
}

qsizetype SoundRing::take(char* into, qsizetype most) {
    std::lock_guard hold(lock_);
    if (held_) return 0;
    const qsizetype frame = channels_ * 2;
    // Whole sample frames only, or the channels would slip: a stereo frame is 4 bytes, so room for
    // 1023 bytes takes at most 1020.
    const qsizetype n = std::min(most, bytes_.size() - front_) / frame * frame;
    if (n <= 0) return 0;
    std::memcpy(into, bytes_.constData() + front_, static_cast<size_t>(n));
    front_ += n;
    frontTime_ += static_cast<double>(n) / bytesPerSecond();
    return n;
}

double SoundRing::bufferedSeconds() const {
    std::lock_guard hold(lock_);
    return static_cast<double>(bytes_.size() - front_) / bytesPerSecond();
}

bool SoundRing::waitForBuffered(double seconds, double limit) const {
    std::unique_lock hold(lock_);
    // The condition is tested before waiting, so enough sound already there returns at once; after
    // that only a push signals it.
    return grew_.wait_for(hold, std::chrono::duration<double>(limit), [&] {
        return static_cast<double>(bytes_.size() - front_) / bytesPerSecond() >= seconds;
    });
}

bool SoundRing::nextTime(double& time) const {
    std::lock_guard hold(lock_);
    time = frontTime_;
    return timed_;
}

void SoundRing::clear() {
    std::lock_guard hold(lock_);
    bytes_.clear();
    front_ = 0;
    // The ring is now empty, so the next push sets the time afresh. A hold stays in force.
    timed_ = false;
}

void SoundRing::hold(bool held) {
    std::lock_guard hold(lock_);
    held_ = held;
}

namespace {

// The device's side of the ring: QAudioSink pulls what the decoder has made.
class RingDevice final : public QIODevice {
public:
    explicit RingDevice(std::shared_ptr<SoundRing> ring) : ring_(std::move(ring)) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 most) override {
        return ring_->take(data, most);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<SoundRing> ring_;
};

class SystemSound final : public SoundOutput {
public:
    explicit SystemSound(const QAudioDevice& device) : device_(device) {
        format_.setSampleRate(std::clamp(device.preferredFormat().sampleRate(), 8000, 192000));
        // Mono stays mono, and a device that prefers 6 channels gets 2.
        format_.setChannelCount(std::clamp(device.preferredFormat().channelCount(), 1, 2));
        format_.setSampleFormat(QAudioFormat::Int16);
    }
    ~SystemSound() override {
        if (sink_) sink_->stop();
    }
    int rate() const override { return format_.sampleRate(); }
    int channels() const override { return format_.channelCount(); }
    bool start(std::shared_ptr<SoundRing> ring) override {
        if (!device_.isFormatSupported(format_)) {
            qCWarning(lcPlayer) << "video sound: the audio device does not take 16-bit sound at the rate it prefers";
            return false;
        }
        sink_ = std::make_unique<QAudioSink>(device_, format_);
        feed_ = std::make_unique<RingDevice>(std::move(ring));
        feed_->open(QIODevice::ReadOnly);
        sink_->start(feed_.get());
        if (sink_->error() != QAudio::NoError) {
            qCWarning(lcPlayer) << "video sound: the audio device could not be opened, error" << sink_->error();
            sink_.reset();
            return false;
        }
        return true;
    }
    double unplayedSeconds() const override {
        if (!sink_) return 0;
        // What fills the sink's buffer is still unplayed: at 48000 Hz stereo a second is 192000
        // bytes, so 19200 waiting bytes are 0.1 s.
        const qint64 waiting = sink_->bufferSize() - sink_->bytesFree();
        return std::max<qint64>(waiting, 0) / static_cast<double>(format_.bytesForDuration(1'000'000));
    }

private:
    QAudioDevice device_;
    QAudioFormat format_;
    // Declared before the sink so that it is destroyed after it, as the sink reads from it through
    // a plain pointer.
    std::unique_ptr<RingDevice> feed_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

std::unique_ptr<SoundOutput> openSystemSound() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    return std::make_unique<SystemSound>(device);
}

}  // namespace wendle
