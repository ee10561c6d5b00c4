#pragma once
#include <QByteArray>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace wendle {

// The sound of a playing video on its way to the device: the decoding thread
// appends interleaved signed 16-bit samples, the device takes them from the
// front. It remembers the film time of the next sample the device takes, so
// the player's clock can follow what is heard. Thread-safe.
class SoundRing {
public:
    SoundRing(int rate, int channels) : rate_(rate), channels_(channels) {}

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int bytesPerSecond() const { return rate_ * channels_ * 2; }

    // Appends samples that start at film time `time` (seconds).
    void push(const char* data, qsizetype bytes, double time);
    // Takes up to `most` bytes from the front; the number taken.
    qsizetype take(char* into, qsizetype most);
    // Seconds of sound waiting for the device.
    double bufferedSeconds() const;
    // Blocks until at least `seconds` of sound wait, at most `limit` seconds; whether they do.
    bool waitForBuffered(double seconds, double limit) const;
    // The film time of the next sample the device takes; false before any came.
    bool nextTime(double& time) const;
    void clear();
    // While held (the video paused), the device is given nothing.
    void hold(bool held);

private:
    mutable std::mutex lock_;
    mutable std::condition_variable grew_;
    const int rate_;
    const int channels_;
    QByteArray bytes_;
    qsizetype front_ = 0;
    double frontTime_ = 0;
    bool timed_ = false;
    bool held_ = false;
};

// Where a player's sound goes: the system's audio device, or a recorder in
// tests. Made only when someone asks for sound, dropped when it is muted again
// (dropping it closes the device).
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Starts taking sound from `ring`; false when the device refused.
    virtual bool start(std::shared_ptr<SoundRing> ring) = 0;
    // Seconds taken from the ring that the device has not played yet.
    virtual double unplayedSeconds() const = 0;
};

// Opens an output; none when there is no device to open.
using SoundOpener = std::function<std::unique_ptr<SoundOutput>()>;

// The system's default audio output through Qt Multimedia (QAudioSink).
std::unique_ptr<SoundOutput> openSystemSound();

}  // namespace wendle
