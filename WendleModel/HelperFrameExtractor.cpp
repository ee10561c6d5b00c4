#include "WendleModel/HelperFrameExtractor.h"

#include "VeskarMediaReader/FrameLine.h"
#include "WendleModel/WendleLog.h"

#include <QTransform>
#include <cmath>

namespace wendle {

const char* FrameExtractor::Problem::what() const noexcept {
    switch (kind) {
    case Kind::unreadable: return "the movie could not be read";
    case Kind::noReader: return "the media reader could not be started";
    case Kind::readerStopped: return "the media reader stopped while reading the movie";
    case Kind::tooLong: return "reading the movie took too long";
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

QString HelperFrameExtractor::programPath() {
    return HelperPool::besideProgram("VESKAR_MEDIA_READER", QStringLiteral("veskar-media-reader"));
}

HelperFrameExtractor::HelperFrameExtractor(QString program, int copies)
    : helpers_(std::move(program), FrameLine::readyLine(), FrameLine::kTimeLimitSeconds, copies) {}

FrameExtractor::Info HelperFrameExtractor::info(const QString& movie) {
    using Kind = Problem::Kind;
    const HelperPool::Reply reply = helpers_.ask(FrameLine::requestLine({movie, kPosterSide, std::nullopt}));
    switch (reply.outcome) {
    case HelperPool::Outcome::answered: break;
    case HelperPool::Outcome::tooLong: throw Problem(Kind::tooLong);
    case HelperPool::Outcome::stopped:
        qCWarning(lcModel).noquote() << "Movie facts: the media reader stopped (" + reply.detail + ") while reading a movie.";
        throw Problem(Kind::readerStopped);
    case HelperPool::Outcome::abandoned:
    case HelperPool::Outcome::unavailable:
        if (reply.firstRefusal || reply.notReady)
            qCWarning(lcModel).noquote() << "Movie facts: the media reader" << helpers_.program()
                                         << "could not be started (" + reply.detail + ").";
        throw Problem(Kind::noReader);
    }
    const auto answer = FrameLine::parseAnswer(reply.line);
    if (!answer) {
        qCWarning(lcModel) << "Movie facts: the media reader gave an answer that is not one.";
        throw Problem(Kind::unreadable);
    }
    if (!*answer || !std::isfinite((*answer)->duration) || (*answer)->duration <= 0) throw Problem(Kind::unreadable);
    const FrameLine::Answer& a = **answer;
    Info info;
    info.duration = a.duration;
    info.aspect = aspectOf(a.width, a.height, a.turn);
    if (!a.jpeg.isEmpty()) {
        QImage picture = QImage::fromData(a.jpeg, "JPEG");
        if (!picture.isNull()) {
            if (a.turn != 0) picture = picture.transformed(QTransform().rotate(a.turn));
            info.poster = picture;
        }
    }
    return info;
}

}  // namespace wendle
