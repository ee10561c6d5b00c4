/*
 * Puts a picture whose colours hold their own coordinates through PictureLook::apply, then reads
 * the result's corner to learn which source pixel landed there. The first table hands edits
 * straight to apply and checks size and corner. The last test starts from JSON text instead, and
 * follows one crop through MediaItem::fromJson, CropEditing, apply and aspect, holding them all to
 * the same box. Crops are fractions of the picture in the order x, y, width, height.
 */
#include "WendleMedia/PictureLook.h"

#include "WendleCore/Layout/CropEditing.h"

#include <QColor>
#include <gtest/gtest.h>
#include <string>

using namespace wendle;

namespace {

// 400 × 300, each pixel's colour telling where it came from: red = x, green = y
// (both halved to fit a byte), blue 0.
QImage tellTale() {
    // The largest values stored are 399 / 2 = 199 and 299 / 2 = 149, so neither channel overflows.
    // The price is that two neighbouring columns or rows share a value.
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) image.setPixel(x, y, qRgb(x / 2, y / 2, 0));
    return image;
}

// The source point a result pixel was taken from.
QPoint from(const QImage& image, int x, int y) {
    // Doubling gives back the even coordinate at or below the true one: column 399 is stored as
    // 199 and read as 398. Expected points in the tables are therefore even.
    const QRgb p = image.pixel(x, y);
    return {qRed(p) * 2, qGreen(p) * 2};
}

TEST(PictureLook, TurnsFlipsAndCrops) {
    const QImage picture = tellTale();
    // After one clockwise turn the corner comes from row 299, read as 298. Turn with flip tells
    // the order apart: turning first brings 0, 0 to the corner, flipping first would bring 398,
    // 298. The crop is taken last, so half the width of the turned 300 × 400 picture is 150. In
    // the clipped row, 0.75 + 0.5 passes the edge and leaves 0.25 × 400 = 100 columns.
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
    // Equal addresses show that no pixels were copied: QImage copies share one buffer until one is
    // written to. constBits() is needed here, as bits() would itself detach the buffer.
    EXPECT_EQ(PictureLook::apply(picture, std::nullopt).constBits(), picture.constBits());
    EXPECT_EQ(PictureLook::apply(picture, PictureEdits{}).constBits(), picture.constBits());
    EXPECT_TRUE(PictureLook::apply(QImage(), PictureEdits{1, true, {}}).isNull());
}

// A crop read from a board is made sound once, where it is read: the card
// draws, the crop sheet opens on and the aspect is worked out from the same
// box, so Done stores what the user saw. A sound crop is kept exactly.
TEST(PictureLook, AStoredCropReadsTheSameOnTheCardTheSheetAndTheAspect) {
    const QImage picture = tellTale();
    // Unlike apply, which clips, reading keeps the size and moves the box: 0.8 + 0.5 passes the
    // right edge, so x becomes 1 - 0.5 = 0.5. A size above 1 is cut to 1 first, which leaves 0 as
    // the only start. No sound crop is expected where a side is not positive or the count is not
    // four.
    const struct {
        const char* what;
        const char* crop;  // as a board file holds it
        std::optional<std::vector<double>> sound;
    } cases[] = {
        {"on the picture: kept", "[0.1, 0.2, 0.5, 0.6]", std::vector<double>{0.1, 0.2, 0.5, 0.6}},
        {"to the very edges: kept", "[0.7, 0.1, 0.3, 0.9]", std::vector<double>{0.7, 0.1, 0.3, 0.9}},
        {"the whole picture: kept", "[0, 0, 1, 1]", std::vector<double>{0, 0, 1, 1}},
        {"past the right and bottom edges", "[0.8, 0.9, 0.5, 0.5]", std::vector<double>{0.5, 0.5, 0.5, 0.5}},
        {"left of and above the picture", "[-0.5, -2, 0.3, 0.4]", std::vector<double>{0, 0, 0.3, 0.4}},
        {"wholly outside", "[1.5, 0, 0.5, 1]", std::vector<double>{0.5, 0, 0.5, 1}},
        {"larger than the picture", "[0.2, 0.2, 3, 1.5]", std::vector<double>{0, 0, 1, 1}},
        {"inverted: a negative width", "[0.6, 0.2, -0.4, 0.5]", std::nullopt},
        {"inverted: a negative height", "[0.2, 0.7, 0.5, -0.5]", std::nullopt},
        {"no height", "[0.2, 0.2, 0.5, 0]", std::nullopt},
        {"no size", "[0.2, 0.2, 0, 0]", std::nullopt},
        {"three numbers", "[0.25, 0.25, 0.5]", std::nullopt},
        {"five numbers", "[0.1, 0.1, 0.5, 0.5, 1]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string item = std::string(R"({"id":"00000000-0000-4000-8000-000000000001","file":"a.png","aspect":1,)"
                                             R"("isLoop":false,"edits":{"turns":0,"flipped":false,"crop":)") +
                                 c.crop + "}}";
        const auto json = JsonKit::parse(item);
        ASSERT_TRUE(json);
        const MediaItem read = MediaItem::fromJson(*json);
        // Bad crops must cost only the crop; the edits around it still have to be read.
        ASSERT_TRUE(read.edits);
        // The doubles are compared exactly. Working out a kept 0.1 again as 1 - 0.9 would give
        // 0.09999999999999998 and fail.
        EXPECT_EQ(read.edits->crop, c.sound) << "exactly as stored, or made sound";

        const std::vector<double> box = c.sound.value_or(std::vector<double>{0, 0, 1, 1});
        CropEditing sheet(false);
        sheet.load(read.edits, QSizeF(picture.size()));
        const Rect shown = sheet.crop();
        EXPECT_EQ((std::vector<double>{shown.x, shown.y, shown.width, shown.height}), box) << "the sheet";

        const QImage card = PictureLook::apply(picture, read.edits);
        // For the first row this is 0.5 × 400 = 200 by 0.6 × 300 = 180.
        EXPECT_EQ(card.size(), QSize(qRound(box[2] * 400), qRound(box[3] * 300))) << "the card";
        const QPoint corner = from(card, 0, 0);
        // The tolerance of 1 covers the odd coordinate that from() cannot tell.
        EXPECT_NEAR(corner.x(), box[0] * 400, 1);
        EXPECT_NEAR(corner.y(), box[1] * 300, 1);

        // The argument is the uncropped picture's aspect, 400 / 300. The first row gives 4/3 × 0.5
        // / 0.6 = 1.11, the same as 200 / 180.
        EXPECT_NEAR(read.edits->aspect(4.0 / 3), double(card.width()) / card.height(), 1e-2) << "the aspect";
        // No crop and a crop of the whole picture mean the same here, so either form passes.
        EXPECT_EQ(sheet.edits().crop.value_or(std::vector<double>{0, 0, 1, 1}), box) << "Done stores the box shown";
    }
}

}  // namespace
