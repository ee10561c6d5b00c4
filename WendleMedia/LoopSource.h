#pragma once
#include "Common/DisplayTurn.h"
#include "Common/SafeFiles.h"
#include "WendleMedia/Unplayable.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

struct AVFormatContext;
struct AVIOContext;
struct AVStream;

namespace wendle {

// A movie opened for playing: a regular file only, read through our own I/O
// context so the container library never opens a path itself; only the
// containers cameras and editors write are tried, probing is limited, and a
// read or an open that stalls past its time limit ends.
class LoopSource {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kLargestSide = 8192;

    // Opens and reads the header within `limit`; the trouble when it cannot.
    // Every read and open ends at once when `stop` turns true.
    static std::unique_ptr<LoopSource> open(const QString& path, std::chrono::milliseconds limit,
                                            const std::atomic<bool>& stop, std::optional<Unplayable>& trouble);
    ~LoopSource();
    LoopSource(const LoopSource&) = delete;
    LoopSource& operator=(const LoopSource&) = delete;

    AVFormatContext* format() const { return format_; }
    AVStream* video() const { return video_; }
    AVStream* sound() const { return sound_; }
    // The container's own length in seconds; 0 when it does not say.
    double duration() const;
    // How the video's pictures are turned (a phone held upright records them
    // lying down) and mirrored to be shown upright, as its track says.
    DisplayTurn displayTurn() const;

    // Each read that follows must end within `limit` from now.
    void allow(std::chrono::milliseconds limit) { deadline_ = Clock::now() + limit; }
    bool pastDeadline() const { return Clock::now() > deadline_.load(); }
    bool abandoned() const { return stop_->load(); }
    // Whether the file read is still the one under its name: not deleted or
    // replaced, and its drive not pulled out.
    bool stillThere() const;

private:
    explicit LoopSource(const std::atomic<bool>& stop) : stop_(&stop) {}
    std::optional<Unplayable> openInput();
    bool claimsTooLarge() const;

    QByteArray name_;
    SafeFiles::Fd fd_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVStream* video_ = nullptr;
    AVStream* sound_ = nullptr;
    std::atomic<Clock::time_point> deadline_{};
    const std::atomic<bool>* stop_;

    static int readSome(void* opaque, uint8_t* buffer, int size);
    static int64_t seekTo(void* opaque, int64_t offset, int whence);
    static int interrupted(void* opaque);
};

}  // namespace wendle
