#include "VeskarMediaReader/FrameGrabber.h"
#include "VeskarMediaReader/MediaProbe.h"

#include <algorithm>
#include <cmath>

// A movie's best frames, searched for in the media reader: small grey samples
// through the movie to find its scenes, then the sharpest of three exact
// frames in the middle of each scene, sent back as JPEGs one by one; and the
// pictures of a short loop from a moment of the movie.
namespace MediaProbe {

namespace {

// Samples are decoded small and may be a frame off; found frames are exact.
constexpr int kSampleSide = 96;
constexpr double kSampleTolerance = 0.05;
constexpr double kLoopTolerance = 0.02;
constexpr double kCutThreshold = 0.35;
constexpr double kSamplingShare = 0.7;  // of the progress, the rest is the frame pass
// The found frames' JPEG: as fine as the encoder gives, since stills are made from them.
constexpr int kFoundQuantiser = 2;

// The frame as found: a copy that outlives the grabber's next frame.
struct Candidate {
    FramePtr frame;
    double time = 0;
    double sharpness = 0;
};

}  // namespace

SceneLine::ScenesEnd scenes(const SceneLine::ScenesRequest& request, double timeLimitSeconds,
                            const std::function<void(const QByteArray&)>& say) {
    using SceneLine::Problem;
    setUp();
    bool noVideo = false;
    std::optional<OpenedMovie> opened = openMovie(request.path, timeLimitSeconds, &noVideo);
    if (!opened) return noVideo ? Problem::noVideoTrack : Problem::unreadable;
    const AVStream* video = opened->video;
    SceneLine::Scenes result;
    result.width = shownWidth(std::abs(video->codecpar->width), pixelShapeOf(opened->demuxer->format, video));
    result.height = std::abs(video->codecpar->height);
    const DisplayTurn shown = displayTurnOf(video);
    result.turn = shown.turn;
    result.mirrored = shown.mirrored;
    result.duration = durationOf(opened->demuxer->format, video);
    if (!std::isfinite(result.duration) || result.duration <= 0) return Problem::unreadable;

    // The window: the video's own stretch of the movie where the stream says
    // it (it may start after the sound), within the movie's length.
    const double start = std::max(0.0, startOf(video) - movieStartOf(opened->demuxer->format, video));
    double end = result.duration;
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        end = std::min(end, start + static_cast<double>(video->duration) * av_q2d(video->time_base));
    if (!std::isfinite(start) || end <= start) return Problem::unreadable;
    const std::vector<double> wanted = FrameMath::sampleTimes(start, end);
    if (wanted.empty()) return Problem::unreadable;

    FrameGrabber grabber(*opened);
    if (!grabber.usable()) return Problem::unreadable;
    std::vector<double> times;
    std::vector<FrameMath::Histogram> histograms;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (const auto grab = grabber.grab(wanted[i], kSampleTolerance)) {
            times.push_back(wanted[i]);
            histograms.push_back(FrameMath::lumaHistogram(
                greyOf(grab->frame, result.turn, kSampleSide, FrameMath::kHistogramWidth)));
        }
        if (i % 8 == 0) say(SceneLine::progressLine(static_cast<double>(i) * kSamplingShare / wanted.size()));
    }
    if (histograms.empty()) return Problem::unreadable;

    for (const auto& [low, high] : FrameMath::splitScenes(times, histograms, request.scenes, end, kCutThreshold)) {
        const double lower = std::max(low, start);
        const double upper = std::min({high, end, result.duration});
        if (upper > lower) result.ranges.emplace_back(lower, upper);
    }
    if (result.ranges.empty()) return Problem::unreadable;

    int found = 0;
    for (std::size_t scene = 0; scene < result.ranges.size(); ++scene) {
        const auto [lower, upper] = result.ranges[scene];
        Candidate best;
        for (const double fraction : {0.3, 0.5, 0.7}) {
            const auto grab = grabber.grab(lower + (upper - lower) * fraction, 0);
            // A movie cut short or damaged gives the last frame it could
            // decode for a moment far from it: a frame more than half a frame
            // outside the scene is another scene's, not this one's.
            const double slack = grabber.frameSeconds() / 2;
            if (!grab || grab->time < lower - slack || grab->time > upper + slack) continue;
            const double sharpness = FrameMath::laplacianSharpness(
                greyOf(grab->frame, result.turn, request.side, FrameMath::kSharpnessWidth));
            if (best.frame && sharpness <= best.sharpness) continue;
            best.frame.reset(av_frame_clone(grab->frame));
            best.time = grab->time;
            best.sharpness = sharpness;
        }
        if (best.frame) {
            SceneLine::Found frame{best.time, best.sharpness, static_cast<int>(scene),
                                   jpegOf(best.frame.get(), request.side, kFoundQuantiser)};
            if (!frame.jpeg.isEmpty()) {
                say(SceneLine::foundLine(frame));
                ++found;
            }
        }
        say(SceneLine::progressLine(kSamplingShare + (1 - kSamplingShare) * static_cast<double>(scene + 1) /
                                                         static_cast<double>(result.ranges.size())));
    }
    if (found == 0) return Problem::unreadable;
    return result;
}

SceneLine::LoopEnd loop(const SceneLine::LoopRequest& request, double timeLimitSeconds,
                        const std::function<void(const QByteArray&)>& say) {
    setUp();
    const int count = SceneLine::mostFound(request);
    if (count == 0) return {};
    std::optional<OpenedMovie> opened = openMovie(request.path, timeLimitSeconds);
    if (!opened) return {};
    FrameGrabber grabber(*opened);
    if (!grabber.usable()) return {};
    int made = 0;
    const double length = durationOf(opened->demuxer->format, opened->video);
    for (int i = 0; i < count; ++i) {
        const double at = i / request.fps + request.start;
        const auto grab = grabber.grab(at, kLoopTolerance);
        if (!grab) continue;
        // Past the movie's end the loop holds on its last frame. Within its
        // length, a frame more than a frame from the moment is another
        // moment's: the last one a damaged movie still has, or the first of
        // a video that starts later.
        const bool pastTheEnd = at >= length - grabber.frameSeconds();
        if (!pastTheEnd && std::abs(grab->time - at) > grabber.frameSeconds() + kLoopTolerance) continue;
        SceneLine::Found picture{grab->time, 0, 0, jpegOf(grab->frame, request.side)};
        if (picture.jpeg.isEmpty()) continue;
        say(SceneLine::foundLine(picture));
        ++made;
    }
    if (made == 0) return {};
    const DisplayTurn shown = displayTurnOf(opened->video);
    return {shown.turn, made, shown.mirrored};
}

}  // namespace MediaProbe
