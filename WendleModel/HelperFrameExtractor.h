#pragma once
#include "Common/HelperPool.h"
#include "VeskarMediaReader/SceneLine.h"
#include "WendleModel/FrameExtractor.h"

namespace wendle {

// Movie facts, posters, frame searches and loops read by a few copies of the
// media reader (veskar-media-reader), the helper that also reads card files'
// facts. A copy that crashes or passes the time limit is ended and a fresh
// one takes the next movie; a search or loop that is stopped ends its copy,
// and so does one that sends more pictures than its request can give, or a
// line that is no answer.
class HelperFrameExtractor final : public FrameExtractor {
public:
    static constexpr int kCopies = 2;
    // The largest side of a poster.
    static constexpr int kPosterSide = 960;

    // $VESKAR_MEDIA_READER when set, else veskar-media-reader beside the program.
    static QString programPath();

    // `mostFoundBytes`: what the pictures of one search or loop may hold together.
    explicit HelperFrameExtractor(QString program, int copies = kCopies,
                                  qsizetype mostFoundBytes = SceneLine::kMostFoundBytes);
    Info info(const QString& movie) override;
    Report analyse(const QString& movie, int maxFrames, int frameWidth, const Progress& progress,
                   const Stop& stop) override;
    std::vector<QImage> loopFrames(const QString& movie, double start, double seconds, double fps, int width,
                                   const Stop& stop) override;
    // The frame at `seconds` within side × side, turned upright and made a JPEG
    // at `quality` (0 to 1) by the reader itself, so the bytes can go on as they
    // are; empty when the file gives none (no movie, no video, no frame, the
    // reader ended). Blocks: called off the GUI thread.
    QByteArray frameAt(const QString& movie, double seconds, int side, double quality);
    // The movie's web copy of at most `seconds` written at `destination` by a
    // reader of its own, given a minute and three times the clip's length
    // (and the reader's memory cap); throws Problem when none is made, and a
    // movie that crashes or hangs the reader leaves nothing at `destination`.
    // Blocks: called off the GUI thread.
    void webVideo(const QString& movie, const QString& destination, double seconds);
    int started() const { return helpers_.started() + searches_.started(); }

private:
    // The answer of a copy to a frame request (none: no movie it can open);
    // throws Problem when there is none, a line that is no answer included.
    std::optional<FrameLine::Answer> frameAnswer(const FrameLine::Request& request, const char* what);

    QString program_;
    qsizetype mostFoundBytes_;
    HelperPool helpers_;
    // Searches and loops: one at a time, each line of news restarting the time limit.
    HelperPool searches_;
};

}  // namespace wendle
