#pragma once
#include "Common/HelperPool.h"
#include "WendleModel/FrameExtractor.h"

namespace wendle {

// Movie facts and posters read by a few copies of the media reader
// (veskar-media-reader), the helper that also reads card files' facts. A copy
// that crashes or passes the time limit is ended and a fresh one takes the
// next movie.
class HelperFrameExtractor final : public FrameExtractor {
public:
    static constexpr int kCopies = 2;
    // The largest side of a poster.
    static constexpr int kPosterSide = 960;

    // $VESKAR_MEDIA_READER when set, else veskar-media-reader beside the program.
    static QString programPath();

    explicit HelperFrameExtractor(QString program, int copies = kCopies);
    Info info(const QString& movie) override;
    int started() const { return helpers_.started(); }

private:
    HelperPool helpers_;
};

}  // namespace wendle
