#pragma once
#include "Common/DisplayTurn.h"
#include "VeskarMediaReader/FrameMath.h"

#include <QByteArray>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

// Decoded movie pictures in the media reader: the libav objects they live in,
// and what is made of one picture (a JPEG to send, a grey copy to measure).
namespace MediaProbe {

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

// How the stream's display matrix shows its pictures; as coded without one.
DisplayTurn displayTurnOf(const AVStream* stream);
// The stream's first moment, seconds on the container's clock.
double startOf(const AVStream* stream);
// The movie's first moment (its earliest stream's), seconds on the container's
// clock: the times of frames count from there, so a video that starts later
// than the movie's sound has its frames at their true place in the movie.
double movieStartOf(const AVFormatContext* format, const AVStream* video);
// The width the stream's pictures are shown at: the coded width stretched by
// the shape of its pixels (a camera's anamorphic 1440 × 1080 is shown 1920
// wide). Pixels no camera writes (a ratio beyond 1:10 or 10:1) count as square.
int shownWidth(int width, AVRational pixelShape);
AVRational pixelShapeOf(const AVFormatContext* format, const AVStream* stream, const AVFrame* frame = nullptr);
// A decoder for the stream, opened; none when there is none for its codec.
CodecPtr openDecoder(const AVStream* stream);

// The JPEG quantiser of posters and found frames (2 best, 31 worst).
inline constexpr int kFrameQuantiser = 3;
// The frame stretched to the shape of its pixels (its sample_aspect_ratio) and
// shrunk to fit side × side, then turned clockwise by `turn` (0, 90,
// 180 or 270) and mirrored left to right when `mirrored`, as JPEG bytes;
// empty when it cannot be made.
QByteArray jpegOf(const AVFrame* frame, int side, int quantiser = kFrameQuantiser, int turn = 0, bool mirrored = false);
// The quantiser that gives about the detail of a JPEG quality of 0 to 1.
int quantiserOf(double quality);
// The frame as it is shown (turned by `turn`; a mirror changes neither its
// brightness nor its sharpness), first shrunk to fit fit × fit, then drawn
// `width` wide at most in grey.
FrameMath::Grey greyOf(const AVFrame* frame, int turn, int fit, int width);

}  // namespace MediaProbe
