#include "VeskarMediaReader/MediaProbe.h"

#include "Common/HelperSide.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <cerrno>
#include <unistd.h>

namespace MediaProbe {

namespace {

// No request is anywhere near this long.
constexpr qsizetype kLongestRequest = 1 << 20;

std::atomic<WebVideoMaker> webVideoMaker{nullptr};
std::atomic<PictureMaker> pictureMaker{nullptr};

}  // namespace

void setWebVideoMaker(WebVideoMaker maker) { webVideoMaker.store(maker); }

bool webVideo(const WebVideoLine::Request& request) {
    const WebVideoMaker maker = webVideoMaker.load();
    if (!maker) return false;
    try {
        maker(request.path, request.to, request.seconds);
        return true;
    } catch (const std::exception&) {
        return false;  // the maker leaves nothing behind
    }
}

void setPictureMaker(PictureMaker maker) { pictureMaker.store(maker); }

std::optional<PictureLine::Answer> outsidePicture(const PictureLine::Request& request) {
    const PictureMaker maker = pictureMaker.load();
    if (!maker) return std::nullopt;
    try {
        return maker(request);
    } catch (const std::exception&) {
        return std::nullopt;  // an allocation refused under the memory cap
    }
}

int serve(int in, int out) {
    // The movie reader gives up a little before the engine stops waiting, so a
    // slow movie costs its facts and not the helper.
    const double movieLimit = std::max(0.5, MediaReading::timeLimitSeconds - 0.5);
    // A frame is decoded within its own limit, which the planning area's wait outlasts.
    const double frameLimit = FrameLine::kTimeLimitSeconds - 1;
    // A search says something at least every few frames; its whole length is bounded here.
    constexpr double searchLimit = 600;
    if (!HelperSide::writeAll(out, MediaReading::readyLine())) return 1;
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) < 0) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return 0;  // the engine is done with this helper
            if (n < 0) {
                if (errno == EINTR) continue;
                return 1;
            }
            pending.append(buffer, n);
            if (pending.size() > kLongestRequest) return 1;
        }
        const QByteArray line = pending.left(newline);
        pending.remove(0, newline + 1);

        if (const auto sceneRequest = SceneLine::parseRequest(line)) {
            bool written = true;
            const auto say = [&](const QByteArray& news) { written = written && HelperSide::writeAll(out, news); };
            QByteArray closing;
            if (const auto* search = std::get_if<SceneLine::ScenesRequest>(&*sceneRequest))
                closing = SceneLine::scenesLine(scenes(*search, searchLimit, say));
            else
                closing = SceneLine::loopLine(loop(std::get<SceneLine::LoopRequest>(*sceneRequest), frameLimit, say));
            if (!written || !HelperSide::writeAll(out, closing)) return 1;
            continue;
        }
        if (const auto previewRequest = PreviewLine::parseRequest(line)) {
            if (!HelperSide::writeAll(out, PreviewLine::answerLine(preview(*previewRequest)))) return 1;
            continue;
        }
        if (const auto pictureRequest = PictureLine::parseRequest(line)) {
            if (!HelperSide::writeAll(out, PictureLine::answerLine(outsidePicture(*pictureRequest)))) return 1;
            continue;
        }
        if (const auto webRequest = WebVideoLine::parseRequest(line)) {
            if (!HelperSide::writeAll(out, WebVideoLine::answerLine(webVideo(*webRequest)))) return 1;
            continue;
        }
        if (const auto device = VolumeProbeLine::parseRequest(line)) {
            if (!HelperSide::writeAll(out, VolumeProbeLine::answerLine(volume(*device)))) return 1;
            continue;
        }
        if (const auto frameRequest = FrameLine::parseRequest(line)) {
            if (!HelperSide::writeAll(out, FrameLine::answerLine(frame(*frameRequest, frameLimit)))) return 1;
            continue;
        }
        // A line that is no request is answered with no facts, for no file.
        MediaReading::Facts facts;
        const MediaReading::Request request = MediaReading::parseRequest(line).value_or(MediaReading::Request{});
        if (!request.path.isEmpty()) {
            if (request.kind == MediaReading::Kind::picture) {
                if (auto p = picture(request.path)) facts = std::move(*p);
            } else if (auto m = movie(request.path, movieLimit)) {
                facts = std::move(*m);
            }
        }
        if (!HelperSide::writeAll(out, MediaReading::answerLine(request, facts))) return 1;
    }
}

}  // namespace MediaProbe
