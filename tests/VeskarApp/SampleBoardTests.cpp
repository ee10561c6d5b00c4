// The sample board: one fixed design scaled to the width asked for, in light
// colours whatever the appearance, a white tile where a picture does not
// decode, and one element with one label for assistive tools.
#include "Application.h"

#include "VeskarApp/Wendle/SampleBoard.h"
#include "VeskarApp/Wendle/SampleBoardPainter.h"
#include "VeskarApp/Wendle/SamplePictures.h"

#include <QAccessible>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

QImage drawnBoard(SampleBoard& board) {
    QImage image(board.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    board.render(&image);
    return image;
}

QColor pixelAt(const QImage& image, const QPointF& at) { return image.pixelColor(at.toPoint()); }

std::array<QByteArray, SamplePictures::count> ownPictureBytes() {
    std::array<QByteArray, SamplePictures::count> bytes;
    for (int i = 0; i < SamplePictures::count; ++i) bytes[i] = SamplePictures::ownBytes(SamplePictures::Picture(i));
    return bytes;
}

}  // namespace

TEST(SampleBoard, KeepsTheDesignsProportionsAtEveryWidth) {
    ensureApplication();
    struct Case {
        double width, height;
    };
    for (const Case& c : {Case{1160, 560}, Case{436, 210.5}, Case{520, 251.0}}) {
        SCOPED_TRACE(c.width);
        EXPECT_NEAR(SampleBoard::sizeFor(c.width).width(), c.width, 1e-9);
        EXPECT_NEAR(SampleBoard::sizeFor(c.width).height(), c.height, 0.05);
        SampleBoard board(c.width);
        EXPECT_EQ(board.width(), qRound(c.width));
        EXPECT_LE(std::abs(board.height() - c.height), 0.5);
    }
}

TEST(SampleBoard, TheProgramsPicturesDecodeAtTheirSizes) {
    ensureApplication();
    const SamplePictures& pictures = SamplePictures::shared();
    const QSize sizes[SamplePictures::count] = {{176, 220}, {146, 220}, {146, 220}, {146, 220}, {146, 220}, {360, 163}};
    for (int i = 0; i < SamplePictures::count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures.image(SamplePictures::Picture(i)).size(), sizes[i]);
    }
    // Decoded once: every board shares the same pictures.
    EXPECT_EQ(&SamplePictures::shared(), &pictures);
}

// The logistics rows share 420 points by weight; with the lines between them
// the table is as high as the picture grid and the moodboard, and the lines
// are drawn in the rule grey.
TEST(SampleBoard, TheLogisticsTableAndItsLines) {
    ensureApplication();
    const std::array<double, 5> heights = SampleBoardPainter::logisticsRowHeights();
    const double expected[5] = {75, 75, 105, 75, 90};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(heights[i], expected[i], 1e-9) << i;

    const SampleBoardPainter::Layout at = SampleBoardPainter::layout();
    EXPECT_NEAR(at.logistics.height(), 424, 1e-9);
    EXPECT_NEAR(at.visual[11].bottom() - at.visual[0].top(), 424, 1e-9);
    EXPECT_NEAR(at.moodboard[6].bottom() - at.moodboard[0].top(), 424, 1e-9);
    SampleBoard board(1160);
    const QImage drawn = drawnBoard(board);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at.logisticsRows[i].top() - at.logisticsRows[i - 1].bottom(), 1, 1e-9);
        // At the design size the rows start on whole pixels, the line the pixel above.
        const int top = qRound(at.logisticsRows[i].top());
        const QColor line = drawn.pixelColor(qRound(at.logistics.right()) - 6, top - 1);
        EXPECT_NEAR(line.red(), qRound(0.93 * 255), 1);
        EXPECT_EQ(line.red(), line.blue());
        // Beside it, the white of the table.
        EXPECT_EQ(drawn.pixelColor(qRound(at.logistics.right()) - 6, top), QColor(Qt::white));
    }
}

// A picture whose bytes are not a picture leaves a white tile of its size;
// the other tiles still show their pictures.
TEST(SampleBoard, APictureThatDoesNotDecodeLeavesAWhiteTile) {
    ensureApplication();
    std::array<QByteArray, SamplePictures::count> bytes = ownPictureBytes();
    bytes[SamplePictures::glassware] = QByteArray("not a picture");
    const SamplePictures broken(bytes);
    EXPECT_TRUE(broken.image(SamplePictures::glassware).isNull());
    const SamplePictures whole(ownPictureBytes());

    const SampleBoardPainter::Layout at = SampleBoardPainter::layout();
    SampleBoard withBroken(1160, broken), withWhole(1160, whole);
    const QImage drawnBroken = drawnBoard(withBroken), drawnWhole = drawnBoard(withWhole);
    // The moodboard's first tile is the glassware; its second the athlete.
    const QPointF glassware = at.moodboard[0].center(), athlete = at.moodboard[1].center();
    EXPECT_EQ(pixelAt(drawnBroken, glassware), QColor(Qt::white));
    EXPECT_NE(pixelAt(drawnWhole, glassware), QColor(Qt::white));
    EXPECT_EQ(pixelAt(drawnBroken, athlete), pixelAt(drawnWhole, athlete));
}

// In a dark palette the board keeps its light paper and dark ink, and its
// border stays dark.
TEST(SampleBoard, LightWhateverTheAppearance) {
    ensureApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        SampleBoard board(1160);
        QPalette palette = board.palette();
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(236, 236, 236));
        palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
        board.setPalette(palette);
        const QImage drawn = drawnBoard(board);
        const int paper = qRound(0.961 * 255);
        EXPECT_EQ(pixelAt(drawn, QPointF(600, 12)), QColor(paper, paper, paper));
        // The rule under the first header, past its title, is the dark ink.
        const SampleBoardPainter::Layout at = SampleBoardPainter::layout();
        int darkest = 255;
        for (int y = qRound(at.columnsTop); y < qRound(at.columnsTop + 30); ++y)
            darkest = std::min(darkest, pixelAt(drawn, QPointF(290, y)).lightness());
        EXPECT_LT(darkest, 60);
        // The border is the paper darkened a little, never lightened.
        EXPECT_LT(pixelAt(drawn, QPointF(600, 0)).lightness(), paper);
    }
}

TEST(SampleBoard, IsOneElementWithOneLabel) {
    ensureApplication();
    SampleBoard board(436);
    board.show();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&board);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name),
              "A sample board: hero reference, goal, deliverables, visual references, logistics and moodboard");
    EXPECT_EQ(element->childCount(), 0);
}
