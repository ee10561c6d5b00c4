#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace wendle {

// What a resampler was made to convert from. A stream may change its
// channels, rate or sample format part way, and a resampler reads every frame
// as one of those it was made for: a frame that differs needs a new one.
class SoundInput {
public:
    SoundInput() = default;
    ~SoundInput() { av_channel_layout_uninit(&layout_); }
    SoundInput(const SoundInput&) = delete;
    SoundInput& operator=(const SoundInput&) = delete;

    bool sameAs(const AVFrame& frame) const {
        return format_ != AV_SAMPLE_FMT_NONE && frame.format == format_ && frame.sample_rate == rate_ &&
               av_channel_layout_compare(&frame.ch_layout, &layout_) == 0;
    }
    // Remembers the frame's; false when its channel layout cannot be copied.
    bool take(const AVFrame& frame) {
        av_channel_layout_uninit(&layout_);
        format_ = frame.format;
        rate_ = frame.sample_rate;
        return av_channel_layout_copy(&layout_, &frame.ch_layout) >= 0;
    }
    // Matches no frame, so the next one makes a resampler afresh.
    void forget() { format_ = AV_SAMPLE_FMT_NONE; }

    AVChannelLayout* layout() { return &layout_; }
    AVSampleFormat format() const { return static_cast<AVSampleFormat>(format_); }
    int rate() const { return rate_; }

private:
    AVChannelLayout layout_{};
    int format_ = AV_SAMPLE_FMT_NONE;
    int rate_ = 0;
};

}  // namespace wendle
