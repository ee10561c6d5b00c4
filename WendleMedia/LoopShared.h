#pragma once
#include "WendleMedia/LoopSound.h"
#include "WendleMedia/Unplayable.h"

#include <QImage>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace wendle {

// A decoded picture waiting to be shown: scaled to the size it is drawn at,
// with the time it is due on the player's running timeline (passes of the
// loop follow each other on it) and the seek it belongs to.
struct LoopFrame {
    QImage image;
    double due = 0;
    long generation = 0;
    bool passStart = false;  // the first picture of a pass after the loop's seam
};

// What a player and its decoding thread share, under one lock.
struct LoopShared {
    static constexpr std::size_t kQueuedFrames = 3;
    // With sound on, pictures may queue further while the sound is short, so the
    // device never starves.
    static constexpr std::size_t kQueuedWithSound = 30;
    static constexpr double kSoundAhead = 0.4;
    static constexpr int kLongest = 1920;  // a picture's longest side, either way

    std::mutex lock;
    std::condition_variable wake;     // the decoder: room, a seek, sound switched, stop
    std::condition_variable arrived;  // the player: a picture, the open's end, trouble

    // The player's wishes.
    bool stop = false;
    std::atomic<bool> stopping{false};  // the same, read by the file's reads without the lock
    QSize target;                  // device pixels; empty: the movie's own; at most 1920 on either side
    std::optional<double> seekTo;  // the newest seek not yet begun
    long generation = 0;
    std::shared_ptr<SoundRing> sound;  // set while sound is wanted

    // The decoder's findings.
    bool opened = false;
    std::optional<Unplayable> trouble;
    double duration = 0;    // the container's own, 0 when it does not say
    double passLength = 0;  // one pass as played, known once a pass ended
    bool finished = false;  // the thread has ended
    std::deque<LoopFrame> queue;
    std::size_t mostQueued = 0;
    long framesMade = 0;
    // Packets read from the file so far (read without the lock): a decoding
    // that reads on while no picture is due yet (a seek decoding forward) is
    // not a drive that stopped answering.
    std::atomic<long> packetsRead{0};

    // Tells the player's thread something changed; cleared when the player goes.
    std::function<void()> news;
    // The player found the queue empty: the next picture queued is told to its
    // thread through `pictureNews` (cleared when the player goes).
    bool wanting = false;
    std::function<void()> pictureNews;

    std::size_t room() const { return sound ? kQueuedWithSound : kQueuedFrames; }
    // Wakes a player waiting for a picture; `facts`: the open, trouble or the end, told to its thread too.
    void tell(bool facts) {
        arrived.notify_all();
        if (facts && news) news();
    }
};

}  // namespace wendle
