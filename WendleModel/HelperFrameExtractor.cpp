#include "WendleModel/HelperFrameExtractor.h"

#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/SceneLine.h"
#include "VeskarMediaReader/WebVideoLine.h"
#include "WendleMedia/GifWriter.h"
#include "WendleMedia/JpegMarkers.h"
#include "WendleModel/WendleLog.h"
#include "WendleMedia/OutsidePicture.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

using ProblemKind = FrameExtractor::Problem::Kind;

// Whether the helper's picture is what was asked of it: a whole JPEG within
// side × side. A reader gone wrong (or made to by a movie) may send anything,
// and no other picture format is let at its bytes here.
bool askedPicture(const QByteArray& jpeg, int side, const char* what) {
    const std::optional<QSize> size = JpegMarkers::wholeSize(jpeg);
    if (size && std::max(size->width(), size->height()) <= side) return true;
    qCWarning(lcModel).noquote() << QString::fromLatin1(what) + ": the media reader sent a picture that is no whole JPEG within"
                                 << side << "pixels; it is left out.";
    return false;
}

// The helper's picture as shown: decoded, then turned upright and mirrored
// left to right when the movie's matrix mirrors it.
std::optional<QImage> shownPicture(const QByteArray& jpeg, int turn, bool mirrored, int side, const char* what) {
    if (jpeg.isEmpty() || !askedPicture(jpeg, side, what)) return std::nullopt;
    QImage picture = OutsidePicture(jpeg).reader().read();
    if (picture.isNull()) return std::nullopt;
    if (turn != 0) picture = picture.transformed(QTransform().rotate(turn));
    if (mirrored) picture = picture.mirrored(true, false);
    return picture;
}

// The reply's line when the helper answered; else throws the problem, logged
// with its kind where it is ours to know about. `overflowed`: the answer was
// cut off for holding too much (the pool ends it as over time), as it is for
// a line longer than the pool takes.
QByteArray answeredLine(const HelperPool& pool, const HelperPool::Reply& reply, const FrameExtractor::Stop& stop,
                        const char* what, bool overflowed = false) {
    switch (reply.outcome) {
    case HelperPool::Outcome::answered: return reply.line;
    case HelperPool::Outcome::tooLong:
        throw FrameExtractor::Problem(overflowed || reply.overflowed ? ProblemKind::tooBig : ProblemKind::tooLong);
    case HelperPool::Outcome::stopped:
        qCWarning(lcModel).noquote() << QString::fromLatin1(what) + ": the media reader stopped (" + reply.detail +
                                            ") while reading a movie.";
        throw FrameExtractor::Problem(ProblemKind::readerStopped);
    case HelperPool::Outcome::abandoned:
        if (stop && stop->load()) throw FrameExtractor::Problem(ProblemKind::stopped);
        [[fallthrough]];
    case HelperPool::Outcome::unavailable:
        if (reply.firstRefusal || reply.notReady)
            qCWarning(lcModel).noquote() << QString::fromLatin1(what) + ": the media reader" << pool.program()
                                         << "could not be started (" + reply.detail + ").";
        throw FrameExtractor::Problem(ProblemKind::noReader);
    }
    throw FrameExtractor::Problem(ProblemKind::unreadable);
}

// Room for the pictures of a search's or a loop's answer: no more of them than
// its request can give, nor more bytes together than `bytes`. A picture past
// either ends the answer broken, so that a hostile movie cannot make the
// reader send, and the program hold, pictures without end.
class FoundRoom {
public:
    FoundRoom(int most, qsizetype bytes) : most_(most), room_(bytes) {}
    bool take(const QByteArray& jpeg) {
        if (count_ >= most_ || jpeg.size() > room_ - held_) {
            full_ = true;
            return false;
        }
        ++count_;
        held_ += jpeg.size();
        return true;
    }
    // A picture found no room: the answer was ended for it.
    bool full() const { return full_; }

private:
    bool full_ = false;
    int most_;
    qsizetype room_;
    int count_ = 0;
    qsizetype held_ = 0;
};

// A line that is no answer ends the reader as it comes (the pool ends it as
// broken): an answer after it would be no more to be trusted. The movie is
// then told as unreadable, and the log says what the reader did.
[[noreturn]] void notAnAnswer(const char* what) {
    qCWarning(lcModel).noquote() << QString::fromLatin1(what) +
                                        ": the media reader gave an answer that is not one; it was ended.";
    throw FrameExtractor::Problem(ProblemKind::unreadable);
}

HelperPool::Heard overflowed(const char* what) {
    qCWarning(lcModel).noquote() << QString::fromLatin1(what) +
                                        ": the media reader sent more pictures than asked for, or more bytes than "
                                        "any answer holds; it was ended.";
    return HelperPool::Heard::broken;
}

std::function<bool()> stopAsked(const FrameExtractor::Stop& stop) {
    if (!stop) return {};
    return [stop] { return stop->load(); };
}

}  // namespace

const char* FrameExtractor::Problem::what() const noexcept {
    switch (kind) {
    case ProblemKind::unreadable: return "the movie could not be read";
    case ProblemKind::noVideoTrack: return "the file holds no video";
    case ProblemKind::noReader: return "the media reader could not be started";
    case ProblemKind::readerStopped: return "the media reader stopped while reading the movie";
    case ProblemKind::tooLong: return "reading the movie took too long";
    case ProblemKind::tooBig: return "the media reader's answer was too big";
    case ProblemKind::stopped: return "the work was stopped";
    }
    return "the movie could not be read";
}

int FrameExtractor::frameCount(double duration) {
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    const double samples = std::trunc(duration / 2.5);
    return static_cast<int>(std::clamp(samples, 24.0, 60.0));
}

double FrameExtractor::aspectOf(int width, int height, int turn) {
    const bool sideways = turn == 90 || turn == 270;
    const double w = sideways ? height : width;
    const double h = sideways ? width : height;
    const double aspect = std::abs(w) / std::max(std::abs(h), 1.0);
    return std::isfinite(aspect) && aspect > 0 ? aspect : 1.0;
}

std::set<int> FrameExtractor::bestPicks(const std::vector<Frame>& frames, int count) {
    const int n = static_cast<int>(frames.size());
    std::set<int> picks;
    if (count >= n) {
        for (int i = 0; i < n; ++i) picks.insert(i);
        return picks;
    }
    if (count <= 0) return picks;
    for (int run = 0; run < count; ++run) {
        const int first = n * run / count, last = n * (run + 1) / count;
        int best = first;
        for (int i = first + 1; i < last; ++i)
            if (frames[static_cast<std::size_t>(i)].sharpness > frames[static_cast<std::size_t>(best)].sharpness) best = i;
        picks.insert(best);
    }
    return picks;
}

QByteArray FrameExtractor::gif(const std::vector<QImage>& pictures, double delay) {
    return GifWriter::write(pictures, delay);
}

QString HelperFrameExtractor::programPath() {
    return HelperPool::besideProgram("VESKAR_MEDIA_READER", QStringLiteral("veskar-media-reader"));
}

HelperFrameExtractor::HelperFrameExtractor(QString program, int copies, qsizetype mostFoundBytes)
    : program_(program), mostFoundBytes_(mostFoundBytes),
      helpers_(program, FrameLine::readyLine(), FrameLine::kTimeLimitSeconds, copies, FrameLine::kLongestAnswer),
      searches_(std::move(program), FrameLine::readyLine(), SceneLine::kQuietLimitSeconds, 1, SceneLine::kLongestLine) {}

std::optional<FrameLine::Answer> HelperFrameExtractor::frameAnswer(const FrameLine::Request& request, const char* what) {
    std::optional<std::optional<FrameLine::Answer>> answer;
    bool garbled = false;
    const auto heard = [&](const QByteArray& line) {
        answer = FrameLine::parseAnswer(line);
        garbled = !answer;
        return garbled ? HelperPool::Heard::broken : HelperPool::Heard::answer;
    };
    const HelperPool::Reply reply = helpers_.ask(FrameLine::requestLine(request), {}, heard);
    if (garbled) notAnAnswer(what);
    answeredLine(helpers_, reply, nullptr, what);
    return std::move(*answer);  // answered: the line was heard, and is an answer
}

FrameExtractor::Info HelperFrameExtractor::info(const QString& movie) {
    const std::optional<FrameLine::Answer> answer = frameAnswer({movie, kPosterSide, std::nullopt}, "Movie facts");
    if (answer && answer->noVideo) throw Problem(ProblemKind::noVideoTrack);
    if (!answer || !std::isfinite(answer->duration) || answer->duration <= 0) throw Problem(ProblemKind::unreadable);
    const FrameLine::Answer& a = *answer;
    Info info;
    info.duration = a.duration;
    info.aspect = aspectOf(a.width, a.height, a.turn);
    info.poster = shownPicture(a.jpeg, a.turn, a.mirrored, kPosterSide, "Movie facts");
    return info;
}

FrameExtractor::Report HelperFrameExtractor::analyse(const QString& movie, int maxFrames, int frameWidth,
                                                     const Progress& progress, const Stop& stop) {
    const SceneLine::ScenesRequest request{movie, std::clamp(maxFrames, 1, SceneLine::kMostScenes),
                                           std::clamp(frameWidth, 16, 4096)};
    std::vector<SceneLine::Found> found;
    FoundRoom room(SceneLine::mostFound(request), mostFoundBytes_);
    bool garbled = false;
    const auto news = [&](const QByteArray& line) {
        const auto heard = SceneLine::parse(line);
        garbled = !heard;
        if (!heard) return HelperPool::Heard::broken;
        if (const auto* p = std::get_if<SceneLine::Progress>(&*heard)) {
            if (progress) progress(p->fraction);
            return HelperPool::Heard::news;
        }
        if (const auto* f = std::get_if<SceneLine::Found>(&*heard)) {
            if (!room.take(f->jpeg)) return overflowed("Frame search");
            found.push_back(*f);
            return HelperPool::Heard::news;
        }
        return HelperPool::Heard::answer;  // the closing line
    };
    const HelperPool::Reply reply = searches_.ask(SceneLine::requestLine(request), stopAsked(stop), news);
    if (garbled) notAnAnswer("Frame search");
    const auto heard = SceneLine::parse(answeredLine(searches_, reply, stop, "Frame search", room.full()));
    const auto* end = heard ? std::get_if<SceneLine::ScenesEnd>(&*heard) : nullptr;
    if (!end) {
        qCWarning(lcModel) << "Frame search: the media reader gave an answer that is not one.";
        throw Problem(ProblemKind::unreadable);
    }
    if (const auto* problem = std::get_if<SceneLine::Problem>(end))
        throw Problem(*problem == SceneLine::Problem::noVideoTrack ? ProblemKind::noVideoTrack : ProblemKind::unreadable);
    const SceneLine::Scenes& scenes = std::get<SceneLine::Scenes>(*end);
    Report report;
    report.duration = scenes.duration;
    report.aspect = aspectOf(scenes.width, scenes.height, scenes.turn);
    report.scenes = scenes.ranges;
    for (const SceneLine::Found& f : found) {
        if (f.scene >= static_cast<int>(scenes.ranges.size())) continue;
        if (const auto picture = shownPicture(f.jpeg, scenes.turn, scenes.mirrored, request.side, "Frame search"))
            report.frames.push_back(Frame{f.time, *picture, f.sharpness, f.scene});
    }
    if (report.frames.empty()) throw Problem(ProblemKind::unreadable);
    return report;
}

QByteArray HelperFrameExtractor::frameAt(const QString& movie, double seconds, int side, double quality) {
    if (movie.isEmpty() || !std::isfinite(seconds) || !std::isfinite(quality)) return {};
    const FrameLine::Request request{movie, std::clamp(side, 16, FrameLine::kLargestSide), std::max(0.0, seconds),
                                     std::clamp(quality, 0.0, 1.0)};
    try {
        const std::optional<FrameLine::Answer> answer = frameAnswer(request, "Movie frame");
        // Sent on as it is (named a JPEG): only what was asked for.
        if (!answer || answer->jpeg.isEmpty() || !askedPicture(answer->jpeg, request.side, "Movie frame")) return {};
        return answer->jpeg;
    } catch (const Problem& problem) {
        qCInfo(lcModel).noquote() << "Movie frame: none of" << movie << "-" << problem.what();
        return {};
    }
}

std::vector<QImage> HelperFrameExtractor::loopFrames(const QString& movie, double start, double seconds, double fps,
                                                     int width, const Stop& stop) {
    const SceneLine::LoopRequest request{movie, std::max(0.0, start), seconds, fps, std::clamp(width, 16, 4096)};
    std::vector<QByteArray> pictures;
    FoundRoom room(SceneLine::mostFound(request), mostFoundBytes_);
    bool garbled = false;
    const auto news = [&](const QByteArray& line) {
        const auto heard = SceneLine::parse(line);
        garbled = !heard;
        if (!heard) return HelperPool::Heard::broken;
        if (!std::holds_alternative<SceneLine::Found>(*heard)) return HelperPool::Heard::answer;
        const QByteArray& jpeg = std::get<SceneLine::Found>(*heard).jpeg;
        if (!room.take(jpeg)) return overflowed("Video loop");
        pictures.push_back(jpeg);
        return HelperPool::Heard::news;
    };
    const HelperPool::Reply reply = searches_.ask(SceneLine::requestLine(request), stopAsked(stop), news);
    if (garbled) notAnAnswer("Video loop");
    const auto heard = SceneLine::parse(answeredLine(searches_, reply, stop, "Video loop", room.full()));
    const auto* end = heard ? std::get_if<SceneLine::LoopEnd>(&*heard) : nullptr;
    if (!end || !end->turn) throw Problem(ProblemKind::unreadable);
    std::vector<QImage> shown;
    for (const QByteArray& jpeg : pictures)
        if (const auto picture = shownPicture(jpeg, *end->turn, end->mirrored, request.side, "Video loop")) shown.push_back(*picture);
    if (shown.empty()) throw Problem(ProblemKind::unreadable);
    return shown;
}

}  // namespace wendle

namespace wendle {

void HelperFrameExtractor::webVideo(const QString& movie, const QString& destination, double seconds) {
    const double clip = std::min(info(movie).duration, seconds);
    HelperPool copier(program_, FrameLine::readyLine(), WebVideoLine::timeLimitSeconds(clip), 1);
    const HelperPool::Reply reply = copier.ask(WebVideoLine::requestLine({movie, destination, seconds}));
    const std::optional<bool> made = WebVideoLine::parseAnswer(answeredLine(copier, reply, nullptr, "Web copy"));
    // (The export writes under a hidden name and renames when done: a reader
    // that ended mid-way leaves nothing at the destination.)
    if (!made || !*made) throw Problem(ProblemKind::unreadable);
}

}  // namespace wendle
