#include "VeskarMediaReader/FrameGrabber.h"
#include "VeskarMediaReader/MediaProbe.h"

#include <cstdlib>

// One frame of a movie, decoded in the media reader and sent back small, as a
// JPEG: the poster of a board's video, or a frame at a moment asked for.
namespace MediaProbe {

std::optional<FrameLine::Answer> frame(const FrameLine::Request& request, double timeLimitSeconds) {
    setUp();
    bool noVideo = false;
    std::optional<OpenedMovie> opened = openMovie(request.path, timeLimitSeconds, &noVideo);
    if (!opened) {
        if (!noVideo) return std::nullopt;
        FrameLine::Answer soundOnly;
        soundOnly.noVideo = true;
        return soundOnly;
    }
    const AVStream* video = opened->video;

    FrameLine::Answer answer;
    answer.width = shownWidth(std::abs(video->codecpar->width), pixelShapeOf(opened->demuxer->format, video));
    answer.height = std::abs(video->codecpar->height);
    const DisplayTurn shown = displayTurnOf(video);
    answer.turn = shown.turn;
    answer.mirrored = shown.mirrored;
    answer.duration = durationOf(opened->demuxer->format, video);
    answer.time = request.at.value_or(FrameLine::posterTime(answer.duration));
    FrameGrabber grabber(*opened);
    if (const auto grab = grabber.grab(answer.time, 0)) {
        answer.jpeg = request.quality ? jpegOf(grab->frame, request.side, quantiserOf(*request.quality), answer.turn,
                                               answer.mirrored)
                                      : jpegOf(grab->frame, request.side);
        if (!answer.jpeg.isEmpty()) answer.time = grab->time;
    }
    return answer;
}

}  // namespace MediaProbe
