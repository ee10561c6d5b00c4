// The snap guides' item on its own: how far its lines reach, their pen at any
// zoom, and its paint where the overhang shows and where two guides cross.
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/SnapGuideLine.h"
#include "WendleUI/Canvas/SnapGuides.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace wendle;

// Guides reach 12 points past both ends, keep a 1-point line dashed 4 on and 3
// off on screen down to 15 %, and are drawn in the pick's blue at 0.55.
TEST(SnapGuidesTest, ReachPastTheirEndsAndKeepTheirScreenSizeAtAnyZoom) {
    struct Case {
        const char* name;
        double zoom, drawn;
    };
    const Case cases[] = {{"100%", 1, 1}, {"50%", 0.5, 0.5}, {"10% as 15%", 0.1, 0.15},
                          {"not a number as 15%", std::nan(""), 0.15}};
    const std::vector<CardSnap::Guide> guides{{true, 320, 300, 100}, {false, 50, 10, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapGuides item;
        item.show(guides, c.zoom);
        EXPECT_TRUE(item.isVisible());
        const QPen pen = item.pen();
        EXPECT_DOUBLE_EQ(pen.widthF(), 1 / c.drawn);
        EXPECT_EQ(pen.dashPattern(), (QList<qreal>{4, 3}));  // in pen widths: 4 ÷ zoom, 3 ÷ zoom
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
        EXPECT_DOUBLE_EQ(pen.miterLimit(), 10);
        EXPECT_NEAR(pen.color().alphaF(), 0.55, 0.005);
        EXPECT_EQ(QColor(pen.color().rgb()), CanvasLook::pick());
        // Each guide is a segment of its own, from 12 before its first end to 12 past its last.
        const QPainterPath path = item.path();
        ASSERT_EQ(path.elementCount(), 4);
        EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(320, 288));
        EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(320, 112));
        EXPECT_TRUE(path.elementAt(2).isMoveTo());
        EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(-2, 50));
        EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(102, 50));
        // Each is drawn by an item of its own, which covers its segment and no more.
        ASSERT_EQ(item.lines().size(), 2u);
        const QRectF first = item.lines()[0]->boundingRect(), second = item.lines()[1]->boundingRect();
        EXPECT_TRUE(first.contains(QPointF(320, 288)) && first.contains(QPointF(320, 112)));
        EXPECT_LE(first.width(), 4.01 / c.drawn);
        EXPECT_TRUE(second.contains(QPointF(-2, 50)) && second.contains(QPointF(102, 50)));
        EXPECT_LE(second.height(), 4.01 / c.drawn);
        item.show({}, c.zoom);
        EXPECT_FALSE(item.isVisible());
        EXPECT_TRUE(item.lines().empty());
    }
}

TEST(SnapGuidesTest, PaintsTheOverhangInBlueAtPartOpacityAndCrossingsOnce) {
    QGraphicsScene scene;
    auto* item = new SnapGuides;
    scene.addItem(item);
    item->show({{true, 10, 40, 80}, {false, 58, 0, 30}}, 1);
    QImage image(40, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The 1-point lines fill the pixel column at x 10 and the row at y 58.
        scene.render(&painter, QRectF(0, 0, 40, 100), QRectF(-0.5, -0.5, 40, 100));
    }
    const QColor blue = CanvasLook::pick();
    const auto blend = [](int ink) { return int(std::lround(0.55 * ink + 0.45 * 255)); };
    const QColor dash = image.pixelColor(10, 30);  // inside the first dash, 28 to 32, in the overhang
    EXPECT_NEAR(dash.red(), blend(blue.red()), 2);
    EXPECT_NEAR(dash.green(), blend(blue.green()), 2);
    EXPECT_NEAR(dash.blue(), blend(blue.blue()), 2);
    EXPECT_EQ(image.pixelColor(10, 26), QColor(Qt::white));  // above the overhang
    EXPECT_EQ(image.pixelColor(10, 33), QColor(Qt::white));  // the first gap
    // Where the two cross, the blue is laid on once, not twice.
    const QColor crossing = image.pixelColor(10, 58);  // inside a dash of each
    EXPECT_NEAR(crossing.red(), blend(blue.red()), 2);
    EXPECT_NEAR(crossing.blue(), blend(blue.blue()), 2);
}
