// A movie's pictures the way its display matrix shows them, through the media
// reader as the program starts it: the poster, a found frame, a loop's picture
// and the upright frame of a web poster of a clip turned, mirrored, or turned
// and mirrored, each judged by where its red corner lands.
#include "Support/MovieMatrix.h"
#include "WendleModel/HelperFrameExtractor.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

// The corner of the picture that is red, in its middle; none when no one is.
std::optional<Corner> redCorner(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    const std::pair<Corner, QPoint> probes[] = {{Corner::topLeft, {w / 4, h / 4}},
                                                 {Corner::topRight, {3 * w / 4, h / 4}},
                                                 {Corner::bottomLeft, {w / 4, 3 * h / 4}},
                                                 {Corner::bottomRight, {3 * w / 4, 3 * h / 4}}};
    std::optional<Corner> red;
    for (const auto& [corner, at] : probes) {
        const QColor c = picture.pixelColor(at);
        if (c.red() > 180 && c.blue() < 80) {
            if (red) return std::nullopt;
            red = corner;
        }
    }
    return red;
}

TEST(HelperFrames, PicturesAreShownAsTheMatrixTurnsAndMirrorsThem) {
    QTemporaryDir dir;
    // 320 × 240 of blue with its top-left quarter red.
    const QString plain = dir.filePath("plain.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "color=c=blue:size=320x240:rate=25:duration=3", "-vf",
                                           "drawbox=x=0:y=0:w=160:h=120:c=red:t=fill", "-pix_fmt", "yuv420p", plain}),
              0);
    const struct {
        const char* what;
        std::array<int, 6> matrix;
        QSize shape;  // of the shown picture, as its width and height go
        Corner red;
    } cases[] = {
        {"as coded", {1, 0, 0, 1, 0, 0}, {4, 3}, Corner::topLeft},
        {"a quarter turn clockwise", {0, 1, -1, 0, 240, 0}, {3, 4}, Corner::topRight},
        {"mirrored left to right", {-1, 0, 0, 1, 320, 0}, {4, 3}, Corner::topRight},
        {"mirrored top to bottom", {1, 0, 0, -1, 0, 240}, {4, 3}, Corner::bottomLeft},
        {"turned and mirrored: across its diagonal", {0, 1, 1, 0, 0, 0}, {3, 4}, Corner::topLeft},
    };
    HelperFrameExtractor frames(HelperFrameExtractor::programPath());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString movie = withMovieMatrix(plain, dir.filePath(QStringLiteral("m%1.mp4").arg(n++)), c.matrix);
        ASSERT_FALSE(movie.isEmpty());
        const auto shaped = [&](const QImage& picture) {
            return picture.width() * c.shape.height() == picture.height() * c.shape.width();
        };
        const FrameExtractor::Info info = frames.info(movie);
        ASSERT_TRUE(info.poster);
        EXPECT_TRUE(shaped(*info.poster)) << info.poster->width() << " × " << info.poster->height();
        EXPECT_EQ(redCorner(*info.poster), c.red) << "the poster";

        const FrameExtractor::Report report = frames.analyse(movie, 1, 160, {}, nullptr);
        ASSERT_FALSE(report.frames.empty());
        EXPECT_EQ(redCorner(report.frames.front().image), c.red) << "a found frame";

        const std::vector<QImage> loop = frames.loopFrames(movie, 1.0, 0.25, 8, 160, nullptr);
        ASSERT_FALSE(loop.empty());
        EXPECT_EQ(redCorner(loop.front()), c.red) << "a loop's picture";

        const QImage upright = QImage::fromData(frames.frameAt(movie, 1.0, 320, 0.9), "JPEG");
        ASSERT_FALSE(upright.isNull());
        EXPECT_TRUE(shaped(upright));
        EXPECT_EQ(redCorner(upright), c.red) << "the upright frame";
    }
}

}  // namespace
