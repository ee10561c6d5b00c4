#pragma once
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

extern "C" {
#include <libavformat/avformat.h>
}

// A movie opened for libavformat in the media reader: the file read through
// the read-only reader at a position of our own, and the demuxers of the video
// containers cameras and recorders write, with probing limits and a deadline.
// Card facts and movie frames both read movies this way.
namespace MediaProbe {

using Clock = std::chrono::steady_clock;

// One card file opened through the read-only reader, read at a position of our
// own, so the demuxer and the picture library can seek freely. A deadline, when
// set, makes reads fail once it has passed.
class Positional {
public:
    static std::unique_ptr<Positional> open(const QString& path) {
        try {
            auto reader = std::make_unique<ReadOnlyFile::Reader>(path);
            struct stat st {};
            if (::fstat(reader->fd(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
            return std::unique_ptr<Positional>(new Positional(std::move(reader), st.st_size));
        } catch (const ReadOnlyFile::ReadError&) {
            return nullptr;
        }
    }

    int fd() const { return reader_->fd(); }
    int64_t size() const { return size_; }
    int64_t position() const { return position_; }
    void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    bool pastDeadline() const { return deadline_ && Clock::now() >= *deadline_; }

    // Bytes read (0 at the end), or -1 on a failure.
    int64_t read(void* buffer, int64_t count) {
        if (pastDeadline()) return -1;
        if (count <= 0 || position_ >= size_) return 0;
        try {
            const int64_t n = reader_->read(buffer, count, position_);
            position_ += n;
            return n;
        } catch (const ReadOnlyFile::ReadError&) {
            return -1;
        }
    }

    // The new position, or a negative number when it would lie before the start.
    int64_t seek(int64_t offset, int whence) {
        int64_t base = 0;
        if (whence == SEEK_CUR) base = position_;
        else if (whence == SEEK_END) base = size_;
        else if (whence != SEEK_SET) return -1;
        if (offset < 0 && base + offset < 0) return -1;
        position_ = base + offset;
        return position_;
    }

private:
    Positional(std::unique_ptr<ReadOnlyFile::Reader> reader, int64_t size) : reader_(std::move(reader)), size_(size) {}
    std::unique_ptr<ReadOnlyFile::Reader> reader_;
    int64_t size_ = 0;
    int64_t position_ = 0;
    std::optional<Clock::time_point> deadline_;
};

// The demuxer over a Positional; open() false when the file is no movie it knows.
struct Demuxer {
    std::unique_ptr<Positional> source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    explicit Demuxer(std::unique_ptr<Positional> s) : source(std::move(s)) {}
    ~Demuxer();
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    bool open();
    // The first video stream that is not a cover picture; none without one.
    const AVStream* firstVideo() const;
};

// The movie's length in seconds from the container, else the stream; 0 when neither says.
double durationOf(const AVFormatContext* format, const AVStream* video);

// A movie opened with its video stream found.
struct OpenedMovie {
    std::unique_ptr<Demuxer> demuxer;
    const AVStream* video = nullptr;
};
// Opens the movie at `path`, giving up `timeLimitSeconds` from now, and finds
// its video stream, looking at the packets where the header does not say its
// size or length; none when it is no movie with a video the demuxers know, or
// the time ran out. `noVideo`, when given, says whether the file opened as a
// movie that has no video (sound only).
std::optional<OpenedMovie> openMovie(const QString& path, double timeLimitSeconds, bool* noVideo = nullptr);

}  // namespace MediaProbe
