#include "WendleMedia/LoopSource.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/mem.h>
}

namespace wendle {

namespace {

// The containers a board video can come in: MP4/MOV and their kin, Matroska and
// WebM, AVI, transport and program streams, MXF and DV.
constexpr const char* kPlayableDemuxers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts,mxf,mpeg,dv";
// Probing limits, as the media reader's: bytes and stream time read when the
// header alone does not give the facts.
constexpr int64_t kPlayerProbeBytes = 5'000'000;
constexpr int64_t kPlayerProbeMicroseconds = 5'000'000;
constexpr int kPlayerBufferBytes = 64 * 1024;

}  // namespace

int LoopSource::readSome(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<LoopSource*>(opaque);
    if (source->abandoned() || source->pastDeadline()) return AVERROR_EXIT;
    for (;;) {
        const ssize_t n = ::read(source->fd_.get(), buffer, static_cast<size_t>(size));
        if (n > 0) return static_cast<int>(n);
        if (n == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

int64_t LoopSource::seekTo(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<LoopSource*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat facts {};
        return ::fstat(source->fd_.get(), &facts) == 0 ? static_cast<int64_t>(facts.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(source->fd_.get(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

int LoopSource::interrupted(void* opaque) {
    const auto* source = static_cast<const LoopSource*>(opaque);
    return source->abandoned() || source->pastDeadline() ? 1 : 0;
}

std::unique_ptr<LoopSource> LoopSource::open(const QString& path, std::chrono::milliseconds limit,
                                             const std::atomic<bool>& stop, std::optional<Unplayable>& trouble) {
    std::unique_ptr<LoopSource> source(new LoopSource(stop));
    source->allow(limit);
    // Only a regular file: a FIFO or a device under a movie's name is refused, never waited on.
    source->name_ = QFile::encodeName(path);
    SafeFiles::Opened opened = SafeFiles::openForReading(AT_FDCWD, source->name_.constData(), {.links = SafeFiles::Links::follow});
    if (opened.error != 0) {
        // A folder, a FIFO or a file we may not read is there, only refused;
        // anything else (nothing under the name, a drive gone) is not found.
        const int e = opened.error;
        trouble = e == EISDIR || e == EINVAL || e == EACCES || e == EPERM ? Unplayable::refused : Unplayable::unreadable;
        return nullptr;
    }
    source->fd_ = std::move(opened.fd);
    trouble = source->openInput();
    if (trouble) return nullptr;
    return source;
}

std::optional<Unplayable> LoopSource::openInput() {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kPlayerBufferBytes));
    if (!buffer) return Unplayable::unreadable;
    io_ = avio_alloc_context(buffer, kPlayerBufferBytes, 0, this, &readSome, nullptr, &seekTo);
    if (!io_) {
        av_free(buffer);
        return Unplayable::unreadable;
    }
    const auto stalled = [this]() -> std::optional<Unplayable> {
        if (pastDeadline() || abandoned()) return Unplayable::unreadable;
        return std::nullopt;
    };
    // Which container: none of ours recognises it, and it is not a movie.
    const AVInputFormat* container = nullptr;
    if (av_probe_input_buffer2(io_, &container, "", nullptr, 0, 1 << 20) < 0 || !container) {
        if (auto s = stalled()) return s;
        return Unplayable::notAMovie;
    }
    if (!av_match_list(container->name, kPlayableDemuxers, ',')) return Unplayable::notAMovie;

    format_ = avformat_alloc_context();
    if (!format_) return Unplayable::unreadable;
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->interrupt_callback = AVIOInterruptCB{&interrupted, this};
    format_->probesize = kPlayerProbeBytes;
    format_->max_analyze_duration = kPlayerProbeMicroseconds;
    format_->format_whitelist = av_strdup(kPlayableDemuxers);
    if (!format_->format_whitelist) return Unplayable::unreadable;
    if (avformat_open_input(&format_, nullptr, container, nullptr) < 0) {
        format_ = nullptr;  // freed by the failed open
        if (auto s = stalled()) return s;
        return Unplayable::damaged;
    }
    // A header's claim is looked at before any decoder is asked to make room for it.
    if (claimsTooLarge()) return Unplayable::tooLarge;
    if (avformat_find_stream_info(format_, nullptr) < 0) {
        if (auto s = stalled()) return s;
        return Unplayable::damaged;
    }
    if (auto s = stalled()) return s;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        AVStream* s = format_->streams[i];
        const auto type = s->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) && !video_) video_ = s;
        if (type == AVMEDIA_TYPE_AUDIO && !sound_) sound_ = s;
    }
    if (!video_) return Unplayable::noVideo;
    const int width = video_->codecpar->width, height = video_->codecpar->height;
    if (width > kLargestSide || height > kLargestSide) return Unplayable::tooLarge;
    if (width <= 0 || height <= 0) return Unplayable::damaged;
    return std::nullopt;
}

bool LoopSource::claimsTooLarge() const {
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVCodecParameters* p = format_->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && (p->width > kLargestSide || p->height > kLargestSide)) return true;
    }
    return false;
}

bool LoopSource::stillThere() const {
    struct stat named {}, held {};
    return ::stat(name_.constData(), &named) == 0 && ::fstat(fd_.get(), &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

double LoopSource::duration() const {
    if (format_ && format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        return static_cast<double>(format_->duration) / AV_TIME_BASE;
    if (video_ && video_->duration != AV_NOPTS_VALUE && video_->duration > 0)
        return static_cast<double>(video_->duration) * av_q2d(video_->time_base);
    return 0;
}

DisplayTurn LoopSource::displayTurn() const {
    size_t size = 0;
    const uint8_t* data = video_ ? av_stream_get_side_data(video_, AV_PKT_DATA_DISPLAYMATRIX, &size) : nullptr;
    std::array<int32_t, 9> matrix{};
    if (!data || size < sizeof matrix) return {};
    std::memcpy(matrix.data(), data, sizeof matrix);
    return DisplayTurn::of(matrix.data());
}

LoopSource::~LoopSource() {
    if (format_) avformat_close_input(&format_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

}  // namespace wendle
