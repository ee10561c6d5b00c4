/*
 * Reads how a stream's pictures are to be shown, opens its decoder, and makes a JPEG or a small
 * grey copy from a decoded frame. jpegOf scales and converts first, then turns and mirrors the
 * small picture, and encodes last, so the turning touches few pixels. greyOf likewise scales
 * before it turns, and leaves the size and the turning to FrameMath. The libav objects sit in
 * owning pointers, except the scalers, which are freed by hand. No state is kept between calls.
 */
#include "VeskarMediaReader/FramePictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace MediaProbe {

DisplayTurn displayTurnOf(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    std::array<int32_t, 9> matrix{};
    // Side data shorter than nine 32-bit values cannot be a whole matrix and counts as none. The
    // copy below gives the values proper alignment, which a byte pointer does not promise.
    if (!data || size < sizeof matrix) return {};
    std::memcpy(matrix.data(), data, sizeof matrix);
    return DisplayTurn::of(matrix.data());
}

double startOf(const AVStream* stream) {
    return stream->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
}

double movieStartOf(const AVFormatContext* format, const AVStream* video) {
    if (format->start_time != AV_NOPTS_VALUE) return static_cast<double>(format->start_time) / AV_TIME_BASE;
    // Not worked out yet (the header alone was read): the earliest stream's start.
    double earliest = startOf(video);
    // Streams without a start are skipped, because startOf gives 0 for them and would pull the
    // result down: with video from 0.5 s, sound from 0.2 s and a third stream unknown, the result
    // is 0.2.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i]->start_time != AV_NOPTS_VALUE) earliest = std::min(earliest, startOf(format->streams[i]));
    return earliest;
}

AVRational pixelShapeOf(const AVFormatContext* format, const AVStream* stream, const AVFrame* frame) {
    // The library gives 0/1 for an unknown shape, which shownWidth takes as square pixels.
    return av_guess_sample_aspect_ratio(const_cast<AVFormatContext*>(format), const_cast<AVStream*>(stream),
                                        const_cast<AVFrame*>(frame));
}

int shownWidth(int width, AVRational pixelShape) {
    if (width <= 0 || pixelShape.num <= 0 || pixelShape.den <= 0) return width;
    const double shape = av_q2d(pixelShape);
    if (!(shape >= 0.1 && shape <= 10)) return width;
    return std::max(1, static_cast<int>(std::lround(width * shape)));
}

CodecPtr openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    // Has to be set before avcodec_open2, which sets up the decoder's threads.
    context->thread_count = 2;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

namespace {

// A planar 8-bit picture (each of three planes on its own) turned clockwise,
// then mirrored left to right when asked.
FramePtr turnedPlanes(const AVFrame* from, int turn, bool mirrored) {
    const bool sideways = turn == 90 || turn == 270;
    FramePtr to(av_frame_alloc());
    if (!to) return nullptr;
    to->format = from->format;
    to->width = sideways ? from->height : from->width;
    to->height = sideways ? from->width : from->height;
    if (av_frame_get_buffer(to.get(), 0) != 0) return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        // The halves are exact because jpegOf, the only caller, rounds both sides to even numbers.
        const int w = plane == 0 ? from->width : from->width / 2;  // 4:2:0: chroma halved both ways
        const int h = plane == 0 ? from->height : from->height / 2;
        const uint8_t* in = from->data[plane];
        uint8_t* out = to->data[plane];
        // Rows may be padded, and differently in the two frames, so each side is stepped by its
        // own stride, not by its width.
        const int inStride = from->linesize[plane], outStride = to->linesize[plane];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int tx = x, ty = y;
                if (turn == 90) tx = h - 1 - y, ty = x;
                else if (turn == 180) tx = w - 1 - x, ty = h - 1 - y;
                else if (turn == 270) tx = y, ty = w - 1 - x;
                // The mirror acts on the place after the turn, so it counts from the turned
                // plane's width, which is h when the picture lies sideways.
                if (mirrored) tx = (sideways ? h : w) - 1 - tx;
                out[ty * outStride + tx] = in[y * inStride + x];
            }
    }
    return to;
}

}  // namespace

int quantiserOf(double quality) {
    // The usual JPEG scale of its base tables (quality 50 = the tables as they
    // are); the encoder's tables at quantiser 8 are about 1.9 times smaller.
    const double q = std::clamp(std::isfinite(quality) ? quality : 0.0, 0.01, 1.0) * 100;
    const double scale = (q < 50 ? 5000 / q : 200 - 2 * q) / 100;
    return std::clamp(static_cast<int>(std::lround(scale * 15.2)), 2, 31);
}

QByteArray jpegOf(const AVFrame* frame, int side, int quantiser, int turn, bool mirrored) {
    if (frame->width <= 0 || frame->height <= 0) return {};
    const int shown = shownWidth(frame->width, frame->sample_aspect_ratio);
    // Capped at 1, so a small picture is never enlarged. For 1440 × 1080 with 4:3 pixels and side
    // 960, the shown width is 1920, the scale 0.5 and the result 960 × 540.
    const double scale = std::min(1.0, static_cast<double>(side) / std::max(shown, frame->height));
    // Clearing the lowest bit makes the side even, as 4:2:0 chroma needs: 541 becomes 540.
    const int width = std::max(2, static_cast<int>(std::lround(shown * scale)) & ~1);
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
    // Freed before the result is looked at, so that a failed scaling does not leak it.
    sws_freeContext(scaler);
    if (!ok) return {};
    if (turn == 90 || turn == 180 || turn == 270 || mirrored) {
        // The upright frame is freed only by this assignment, after turnedPlanes has finished
        // reading it.
        small = turnedPlanes(small.get(), turn, mirrored);
        if (!small) return {};
    }

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) return {};
    CodecPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder) return {};
    // Taken from the frame after turning: a quarter turn has swapped its sides.
    encoder->width = small->width;
    encoder->height = small->height;
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    encoder->time_base = AVRational{1, 25};
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * quantiser;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) return {};
    // With a fixed quantiser the encoder goes by the frame's own quality, in the same lambda
    // units, so it is set here as well.
    small->quality = encoder->global_quality;
    small->pts = 0;
    PacketPtr packet(av_packet_alloc());
    if (!packet || avcodec_send_frame(encoder.get(), small.get()) < 0) return {};
    // Each MJPEG picture is coded on its own, so the packet is ready without draining the encoder
    // first.
    if (avcodec_receive_packet(encoder.get(), packet.get()) < 0) return {};
    // The bytes are copied, since the packet is freed on return.
    return QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
}

FrameMath::Grey greyOf(const AVFrame* frame, int turn, int fit, int width) {
    const bool sideways = turn == 90 || turn == 270;
    const int shownWidth = std::max(1, sideways ? frame->height : frame->width);
    const int shownHeight = std::max(1, sideways ? frame->width : frame->height);
    const double scale = std::min(1.0, static_cast<double>(fit) / std::max(shownWidth, shownHeight));
    const int fitWidth = std::max(1, static_cast<int>(std::lround(shownWidth * scale)));
    const int fitHeight = std::max(1, static_cast<int>(std::lround(shownHeight * scale)));
    const FrameMath::Size size = FrameMath::greySize(fitWidth, fitHeight, width);

    FrameMath::Grey coded;
    // The size was worked out for the picture as shown; the scaler draws it as coded, so a quarter
    // turn swaps the sides. A 1920 × 1080 frame with turn 90, fit 960 and width 64 is shown as 540
    // × 960, drawn 113 × 64 and turned to 64 × 113.
    coded.width = sideways ? size.height : size.width;
    coded.height = sideways ? size.width : size.height;
    // Filled with zeros, so a frame without a size, or one the scaler cannot take, comes back as a
    // black picture, not an empty one.
    coded.bytes.assign(static_cast<std::size_t>(coded.width) * coded.height, 0);
    if (frame->width > 0 && frame->height > 0) {
        SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                            coded.width, coded.height, AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr,
                                            nullptr);
        if (scaler) {
            uint8_t* planes[4] = {coded.bytes.data(), nullptr, nullptr, nullptr};
            int strides[4] = {coded.width, 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            sws_freeContext(scaler);
        }
    }
    return FrameMath::turned(coded, turn);
}

}  // namespace MediaProbe
