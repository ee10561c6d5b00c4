#include "WendleMedia/ColourSample.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace wendle;

namespace {

// A cut-out: a colour filling the left third, the rest see-through.
QImage cutOut(QColor colour) {
    QImage image(90, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(0, 0, 30, 60, colour);
    return image;
}

QImage flat(QColor colour) {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// What shows is what is taken: the see-through part of a cut-out or a logo
// is no colour of the picture, and a half see-through one is still its colour.
TEST(ColourSample, TakesOnlyWhatShows) {
    const auto taken = ColourPick::dominant(ColourSample::samples(cutOut(Qt::red)), 5, 12);
    ASSERT_EQ(taken.size(), 1u) << "the see-through two thirds are not black";
    EXPECT_NEAR(taken[0].r, 1, 0.01);
    EXPECT_NEAR(taken[0].g + taken[0].b, 0, 0.01);

    const auto faint = ColourSample::samples(flat(QColor(0, 0, 255, 128)));
    ASSERT_EQ(faint.size(), std::size_t(ColourSample::kSide) * ColourSample::kSide);
    EXPECT_EQ(std::count_if(faint.begin(), faint.end(),
                            [](const ColourPick::Colour& c) { return c.r != 0 || c.g != 0 || std::abs(c.b - 1) > 0.01; }),
              0)
        << "not darkened by its see-through half";

    EXPECT_TRUE(ColourSample::samples(flat(Qt::transparent)).empty()) << "nothing shows, so no colour";
    EXPECT_EQ(ColourSample::samples(flat(QColor(10, 200, 30))).size(), std::size_t(ColourSample::kSide) * ColourSample::kSide);
}
