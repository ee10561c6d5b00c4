#include "VeskarMediaReader/FrameGrabber.h"

#include <algorithm>
#include <cmath>

namespace MediaProbe {

namespace {

// More frames than any group of pictures between two key frames holds: a
// frame still not reached after these is not there to be had.
constexpr int kMostFramesDecoded = 1200;
// A moment further ahead than this is reached by seeking, not by reading on.
constexpr double kReadOnSeconds = 3;
// How far before the moment a seek that landed late is tried again at most
// (from 1 s back, doubling): further than any key frame interval cameras use.
constexpr double kLongestSeekBack = 16;

}  // namespace

FrameGrabber::FrameGrabber(OpenedMovie& movie)
    : movie_(movie), stream_(movie.video), decoder_(openDecoder(movie.video)), packet_(av_packet_alloc()),
      incoming_(av_frame_alloc()), kept_(av_frame_alloc()) {
    if (!packet_ || !incoming_ || !kept_) decoder_.reset();
    if (stream_->avg_frame_rate.num > 0 && stream_->avg_frame_rate.den > 0)
        frameTime_ = 1.0 / av_q2d(stream_->avg_frame_rate);
    start_ = movieStartOf(movie.demuxer->format, stream_);
}

void FrameGrabber::restart() {
    avcodec_flush_buffers(decoder_.get());
    draining_ = ended_ = haveKept_ = false;
    firstTime_.reset();
    fresh_ = true;
}

bool FrameGrabber::seekTo(double at) {
    const AVRational base = stream_->time_base;
    const auto target = static_cast<int64_t>(std::llround((at + start_) / av_q2d(base)));
    AVFormatContext* format = movie_.demuxer->format;
    if (av_seek_frame(format, stream_->index, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(format, stream_->index, static_cast<int64_t>(std::llround(start_ / av_q2d(base))),
                      AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    restart();
    return true;
}

bool FrameGrabber::seekToStart() {
    AVFormatContext* format = movie_.demuxer->format;
    // A stream of packets without an index (transport and program streams)
    // starts again surely from its first byte; a seek by time may land late there too.
    if (!(format->iformat->flags & AVFMT_TS_DISCONT) || av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return seekTo(0);
    restart();
    return true;
}

bool FrameGrabber::seekLandsBehind(double target) const {
    // A stream of packets without an index (transport and program streams)
    // has in it only the key frames its seeks happened to meet.
    if (movie_.demuxer->format->iformat->flags & AVFMT_TS_DISCONT) return false;
    auto* stream = const_cast<AVStream*>(stream_);
    const double base = av_q2d(stream_->time_base);
    const auto stamp = static_cast<int64_t>(std::llround((target + start_) / base));
    // An index built while reading (one the demuxer adds key frames to as it
    // meets them) ends where the reading got to: it says nothing of what lies
    // between there and the target.
    if (!avformat_index_get_entry_from_timestamp(stream, stamp, AVSEEK_FLAG_ANY)) return false;
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream, stamp, AVSEEK_FLAG_BACKWARD);
    return key && static_cast<double>(key->timestamp) * base - start_ <= keptTime_;
}

std::optional<FrameGrabber::Grab> FrameGrabber::grab(double at, double tolerance) {
    if (!decoder_ || movie_.demuxer->source->pastDeadline()) return std::nullopt;
    const double window = std::max(tolerance, frameTime_ / 2);
    const double target = at - window;
    if (haveKept_) {
        if (keptTime_ >= target && keptTime_ <= at + window) return Grab{kept_.get(), keptTime_};
        if (ended_ && keptTime_ < target) return Grab{kept_.get(), keptTime_};  // the movie ends first
    }
    const bool behind = haveKept_ && keptTime_ > target;
    const bool farAhead = haveKept_ ? target - keptTime_ > kReadOnSeconds : fresh_ && at > 0;
    if (!(behind || farAhead || ended_)) {
        fresh_ = false;
        return decodeTo(target);
    }
    // Far ahead in a long group of pictures: a seek would decode again every
    // frame from its key frame, those already decoded too. Reading on gets
    // there sooner; should it run out of frames first (an index that knew less
    // than it seemed), the seek below still has its own.
    if (farAhead && haveKept_ && seekLandsBehind(target)) {
        std::optional<Grab> got = decodeTo(target);
        if (got || ended_ || movie_.demuxer->source->pastDeadline()) return got;
    }
    // A seek lands on the packet before the moment, which in a transport
    // stream need not start a picture the decoder can show: the first frame
    // then comes from the next key frame, a second or more late, or none
    // comes before the end. Such a landing is tried again from further back.
    double back = 0;
    for (;;) {
        const double from = std::max(0.0, target - back);
        if (!(from > 0 ? seekTo(from) : seekToStart())) return std::nullopt;
        fresh_ = false;
        std::optional<Grab> got = decodeTo(target);
        const bool late = !firstTime_ || *firstTime_ > at + window;
        if (!late || from <= 0 || back >= kLongestSeekBack || movie_.demuxer->source->pastDeadline()) return got;
        back = back == 0 ? 1 : back * 2;
    }
}

std::optional<FrameGrabber::Grab> FrameGrabber::decodeTo(double target) {
    const double base = av_q2d(stream_->time_base);
    int decoded = 0;
    while (decoded < kMostFramesDecoded && !movie_.demuxer->source->pastDeadline()) {
        const int got = avcodec_receive_frame(decoder_.get(), incoming_.get());
        if (got == 0) {
            ++decoded;
            if (frameDecoded_) frameDecoded_();
            const int64_t stamp = incoming_->best_effort_timestamp;
            const double time = stamp == AV_NOPTS_VALUE ? (haveKept_ ? keptTime_ + frameTime_ : 0)
                                                        : static_cast<double>(stamp) * base - start_;
            av_frame_unref(kept_.get());
            av_frame_move_ref(kept_.get(), incoming_.get());
            // The container's pixel shape where it gives one, else the codec's.
            kept_->sample_aspect_ratio = pixelShapeOf(movie_.demuxer->format, stream_, kept_.get());
            haveKept_ = true;
            keptTime_ = std::max(time, 0.0);
            if (!firstTime_) firstTime_ = keptTime_;
            if (time >= target) return Grab{kept_.get(), keptTime_};
            // So many frames on and the moment not reached: a frame from this
            // far before it is no frame of it.
            if (decoded == kMostFramesDecoded) return std::nullopt;
            continue;
        }
        if (got == AVERROR_EOF || draining_) {
            ended_ = true;
            if (haveKept_) return Grab{kept_.get(), keptTime_};
            return std::nullopt;
        }
        // The decoder wants more packets (or the last one was damaged).
        const int read = av_read_frame(movie_.demuxer->format, packet_.get());
        if (read < 0) {
            draining_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
        } else {
            if (packet_->stream_index == stream_->index) avcodec_send_packet(decoder_.get(), packet_.get());
            av_packet_unref(packet_.get());
        }
    }
    // The time ran out before the moment: a frame from before it is no frame of it.
    return std::nullopt;
}

}  // namespace MediaProbe
