#include "VeskarMediaReader/MovieSource.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace MediaProbe {

namespace {

// The demuxers of the video containers cameras and recorders write (MP4/MOV and
// their kin, MXF, transport and program streams, AVI, Matroska/WebM, DV, WMV,
// RED and Phantom): nothing else is tried on a movie.
constexpr const char* kVideoDemuxers = "mov,mxf,mpegts,mpeg,avi,matroska,dv,asf,r3d,cine";
// Probing limits: bytes looked at to tell the container, bytes and stream time
// read when the header alone does not give the facts.
constexpr int kFormatProbeBytes = 1 << 20;
constexpr int64_t kStreamProbeBytes = 5'000'000;
constexpr int64_t kStreamProbeMicroseconds = 5'000'000;

int readPacket(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<Positional*>(opaque);
    if (source->pastDeadline()) return AVERROR_EXIT;
    const int64_t n = source->read(buffer, size);
    if (n < 0) return AVERROR(EIO);
    if (n == 0) return AVERROR_EOF;
    return static_cast<int>(n);
}

int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<Positional*>(opaque);
    if (whence & AVSEEK_SIZE) return source->size();
    return source->seek(offset, whence & ~AVSEEK_FORCE);
}

// The demuxer's way of asking whether to give up.
int interrupted(void* opaque) { return static_cast<const Positional*>(opaque)->pastDeadline() ? 1 : 0; }

}  // namespace

Demuxer::~Demuxer() {
    if (format) avformat_close_input(&format);
    if (io) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

bool Demuxer::open() {
    constexpr int kBufferSize = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, kBufferSize, 0, source.get(), &readPacket, nullptr, &seekTo);
    if (!io) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    if (!format) return false;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback = AVIOInterruptCB{&interrupted, source.get()};
    format->format_probesize = kFormatProbeBytes;
    format->probesize = kStreamProbeBytes;
    format->max_analyze_duration = kStreamProbeMicroseconds;
    format->format_whitelist = av_strdup(kVideoDemuxers);
    if (!format->format_whitelist) return false;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
        format = nullptr;  // freed by the failed open
        return false;
    }
    return true;
}

const AVStream* Demuxer::firstVideo() const {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            return s;
        }
    }
    return nullptr;
}

double durationOf(const AVFormatContext* format, const AVStream* video) {
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
        return static_cast<double>(video->duration) * av_q2d(video->time_base);
    }
    return 0;
}

std::optional<OpenedMovie> openMovie(const QString& path, double timeLimitSeconds, bool* noVideo) {
    if (noVideo) *noVideo = false;
    auto source = Positional::open(path);
    if (!source) return std::nullopt;
    source->setDeadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeLimitSeconds)));
    OpenedMovie movie{std::make_unique<Demuxer>(std::move(source))};
    Demuxer& demuxer = *movie.demuxer;
    if (!demuxer.open()) return std::nullopt;
    movie.video = demuxer.firstVideo();
    if (!movie.video || movie.video->codecpar->width == 0 || durationOf(demuxer.format, movie.video) == 0) {
        // Containers without a full header (transport streams, some MXF) need a look at the packets.
        if (avformat_find_stream_info(demuxer.format, nullptr) < 0 && !movie.video) {
            if (noVideo) *noVideo = demuxer.format->nb_streams > 0 && !demuxer.source->pastDeadline();
            return std::nullopt;
        }
        movie.video = demuxer.firstVideo();
    }
    if (!movie.video && noVideo && !demuxer.source->pastDeadline()) *noVideo = true;
    if (!movie.video || demuxer.source->pastDeadline()) return std::nullopt;
    return movie;
}

}  // namespace MediaProbe
