#include "WendleMedia/PictureLook.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

// 400 × 300, each pixel's colour telling where it came from: red = x, green = y
// (both halved to fit a byte), blue 0.
QImage tellTale() {
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) image.setPixel(x, y, qRgb(x / 2, y / 2, 0));
    return image;
}

// The source point a result pixel was taken from.
QPoint from(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p) * 2, qGreen(p) * 2};
}

TEST(PictureLook, TurnsFlipsAndCrops) {
    const QImage picture = tellTale();
    const struct {
        const char* what;
        PictureEdits edits;
        QSize size;
        QPoint topLeftFrom;  // where the result's top-left pixel came from
    } cases[] = {
        {"one turn: the left edge on top", {1, false, {}}, {300, 400}, {0, 298}},
        {"two turns", {2, false, {}}, {400, 300}, {398, 298}},
        {"flipped only: a mirror of the same size", {0, true, {}}, {400, 300}, {398, 0}},
        {"a turn and a flip: across the diagonal", {1, true, {}}, {300, 400}, {0, 0}},
        {"crop 0, 0, 1, 1: the whole picture", {0, false, std::vector<double>{0, 0, 1, 1}}, {400, 300}, {0, 0}},
        {"the middle quarter", {0, false, std::vector<double>{0.25, 0.25, 0.5, 0.5}}, {200, 150}, {100, 74}},
        {"a crop of the turned picture", {1, false, std::vector<double>{0, 0, 0.5, 1}}, {150, 400}, {0, 298}},
        {"three numbers: no crop", {0, false, std::vector<double>{0.25, 0.25, 0.5}}, {400, 300}, {0, 0}},
        {"partly outside: clipped", {0, false, std::vector<double>{0.75, 0.5, 0.5, 1}}, {100, 150}, {300, 150}},
        {"wholly outside: uncropped", {0, false, std::vector<double>{1.5, 0, 0.5, 1}}, {400, 300}, {0, 0}},
        {"a width of 0.001 is one pixel", {0, false, std::vector<double>{0, 0, 0.001, 1}}, {1, 300}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage out = PictureLook::apply(picture, c.edits);
        EXPECT_EQ(out.size(), c.size);
        EXPECT_EQ(from(out, 0, 0), c.topLeftFrom);
    }
}

TEST(PictureLook, NoEditsGiveTheVeryPicture) {
    const QImage picture = tellTale();
    EXPECT_EQ(PictureLook::apply(picture, std::nullopt).constBits(), picture.constBits());
    EXPECT_EQ(PictureLook::apply(picture, PictureEdits{}).constBits(), picture.constBits());
    EXPECT_TRUE(PictureLook::apply(QImage(), PictureEdits{1, true, {}}).isNull());
}

}  // namespace
