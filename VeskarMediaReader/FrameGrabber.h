#pragma once
#include "VeskarMediaReader/FramePictures.h"
#include "VeskarMediaReader/MovieSource.h"

#include <functional>
#include <optional>

// Takes frames of one opened movie at the moments asked for, one after
// another. The decoder stays open between frames and reads on from where it
// is when the next moment lies a little ahead, or further ahead with no key
// frame between (a seek would land behind it); it seeks only for a moment
// behind it or past a key frame far ahead, so the many frames of one search
// cost one pass through the movie where they lie close together or its key
// frames lie far apart.
namespace MediaProbe {

class FrameGrabber {
public:
    // `movie` outlives the grabber.
    explicit FrameGrabber(OpenedMovie& movie);
    bool usable() const { return decoder_ != nullptr; }

    struct Grab {
        const AVFrame* frame = nullptr;  // valid until the next grab
        double time = 0;                 // the frame's own time, seconds from the movie's start
    };
    // The first frame no more than `tolerance` seconds before `at` (and not
    // before half a frame ahead of it), else the movie's last frame when it
    // ends first; none when nothing could be decoded, the time ran out, or
    // the moment lies more frames on from where the decoder starts than a
    // grab decodes.
    std::optional<Grab> grab(double at, double tolerance);
    // How long one frame is shown, seconds: by the stream's frame rate, else 1/25 s.
    double frameSeconds() const { return frameTime_; }
    // Called after each frame decoded: a seam for tests that hold the time
    // limit to a point in the decoding.
    void onFrameDecoded(std::function<void()> seen) { frameDecoded_ = std::move(seen); }

private:
    bool seekTo(double at);
    bool seekToStart();
    // By the container's index, which reaches past `target`: the last key
    // frame at or before it lies no further on than the frame kept, so a seek
    // would land no further on than the decoder already stands.
    bool seekLandsBehind(double target) const;
    // After a seek: the decoder emptied, nothing kept.
    void restart();
    // Decodes on to the first frame from `target` on (else the last, at the end).
    std::optional<Grab> decodeTo(double target);

    OpenedMovie& movie_;
    const AVStream* stream_;
    CodecPtr decoder_;
    PacketPtr packet_;
    FramePtr incoming_;
    FramePtr kept_;
    bool haveKept_ = false;
    double keptTime_ = 0;
    double frameTime_ = 0.04;
    double start_ = 0;
    bool draining_ = false;
    bool ended_ = false;
    bool fresh_ = true;  // nothing read since the open or the last seek
    std::optional<double> firstTime_;  // of the first frame decoded since the last seek
    std::function<void()> frameDecoded_;
};

}  // namespace MediaProbe
