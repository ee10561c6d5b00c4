#include "VeskarMediaReader/MediaProbe.h"
#include "VeskarMediaReader/MovieSource.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// One frame of a movie, decoded in the media reader and sent back small, as a
// JPEG: the poster of a board's video, or a frame at a moment asked for.
namespace MediaProbe {

namespace {

// More frames than any group of pictures between two key frames holds: a
// frame still not reached after these is not there to be had.
constexpr int kMostFramesDecoded = 1200;
// The JPEG's quantiser (2 best, 31 worst): fine enough for a poster.
constexpr int kJpegQuantiser = 3;

struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;

// Clockwise quarter turns that show the stream upright, from its display matrix.
int turnOf(const AVStream* stream) {
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(counterClockwise)) return 0;
    const long quarters = std::lround(-counterClockwise / 90.0);
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

double startOf(const AVStream* stream) {
    return stream->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
}

CodecPtr openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    context->thread_count = 2;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// The first decoded frame at or after `at` seconds (the last one when the movie
// ends first), with its own time.
struct Decoded {
    FramePtr frame;
    double time = 0;
};

std::optional<Decoded> decodeAt(Demuxer& demuxer, const AVStream* stream, double at) {
    CodecPtr decoder = openDecoder(stream);
    if (!decoder) return std::nullopt;
    const AVRational base = stream->time_base;
    const double start = startOf(stream);
    const double frameTime = stream->avg_frame_rate.num > 0 ? 1.0 / av_q2d(stream->avg_frame_rate) : 0.04;
    const auto target = static_cast<int64_t>(std::llround((at + start) / av_q2d(base)));
    if (at > 0) av_seek_frame(demuxer.format, stream->index, target, AVSEEK_FLAG_BACKWARD);  // else read from the top

    PacketPtr packet(av_packet_alloc());
    FramePtr incoming(av_frame_alloc());
    if (!packet || !incoming) return std::nullopt;
    std::optional<Decoded> kept;
    int decoded = 0;
    bool draining = false;
    while (decoded < kMostFramesDecoded && !demuxer.source->pastDeadline()) {
        if (!draining) {
            const int read = av_read_frame(demuxer.format, packet.get());
            if (read < 0) {
                draining = true;
                avcodec_send_packet(decoder.get(), nullptr);
            } else {
                if (packet->stream_index == stream->index) avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
            }
        }
        for (;;) {
            const int got = avcodec_receive_frame(decoder.get(), incoming.get());
            if (got == AVERROR_EOF) return kept;
            if (got < 0) break;  // wants more packets (or this packet was damaged)
            ++decoded;
            const int64_t stamp = incoming->best_effort_timestamp;
            const double time = stamp == AV_NOPTS_VALUE ? (kept ? kept->time + frameTime : 0)
                                                        : static_cast<double>(stamp) * av_q2d(base) - start;
            if (!kept) kept = Decoded{FramePtr(av_frame_alloc()), 0};
            if (!kept->frame) return std::nullopt;
            av_frame_unref(kept->frame.get());
            av_frame_move_ref(kept->frame.get(), incoming.get());
            kept->time = std::max(time, 0.0);
            if (time + frameTime / 2 >= at) return kept;
        }
        if (draining && !kept) return std::nullopt;
    }
    return kept;
}

// The frame shrunk to fit side × side, as JPEG bytes; empty when it cannot be made.
QByteArray jpegOf(const AVFrame* frame, int side) {
    if (frame->width <= 0 || frame->height <= 0) return {};
    const double scale = std::min(1.0, static_cast<double>(side) / std::max(frame->width, frame->height));
    const int width = std::max(2, static_cast<int>(std::lround(frame->width * scale)) & ~1);
    const int height = std::max(2, static_cast<int>(std::lround(frame->height * scale)) & ~1);
    SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
                                        height, AV_PIX_FMT_YUVJ420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler) return {};
    FramePtr small(av_frame_alloc());
    bool ok = small != nullptr;
    if (ok) {
        small->format = AV_PIX_FMT_YUVJ420P;
        small->width = width;
        small->height = height;
        ok = av_frame_get_buffer(small.get(), 0) == 0 &&
             sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, small->data, small->linesize) > 0;
    }
    sws_freeContext(scaler);
    if (!ok) return {};

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) return {};
    CodecPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder) return {};
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    encoder->time_base = AVRational{1, 25};
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * kJpegQuantiser;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) return {};
    small->quality = encoder->global_quality;
    small->pts = 0;
    PacketPtr packet(av_packet_alloc());
    if (!packet || avcodec_send_frame(encoder.get(), small.get()) < 0) return {};
    if (avcodec_receive_packet(encoder.get(), packet.get()) < 0) return {};
    return QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
}

}  // namespace

std::optional<FrameLine::Answer> frame(const FrameLine::Request& request, double timeLimitSeconds) {
    setUp();
    const std::optional<OpenedMovie> opened = openMovie(request.path, timeLimitSeconds);
    if (!opened) return std::nullopt;
    Demuxer& demuxer = *opened->demuxer;
    const AVStream* video = opened->video;

    FrameLine::Answer answer;
    answer.width = std::abs(video->codecpar->width);
    answer.height = std::abs(video->codecpar->height);
    answer.turn = turnOf(video);
    answer.duration = durationOf(demuxer.format, video);
    answer.time = request.at.value_or(FrameLine::posterTime(answer.duration));
    if (auto decoded = decodeAt(demuxer, video, answer.time)) {
        answer.jpeg = jpegOf(decoded->frame.get(), request.side);
        if (!answer.jpeg.isEmpty()) answer.time = decoded->time;
    }
    return answer;
}

}  // namespace MediaProbe
