// The marquee on the board canvas, offscreen with the mouse's own events: a
// drag over empty canvas picks what it meets, Delete takes it with the lines
// attached, and one Undo brings it all back.
#include "CanvasTest.h"

#include "WendleUI/Canvas/BoardScene.h"

#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(CanvasTest, AMarqueePicksWhatItMeetsAndDeleteTakesItInOneStep) {
    Board b = blankBoard({note(11, 300, 300), note(12, 700, 300), note(13, 300, 900)});
    b.lines = {Line(id(21), id(11), id(12), 500, 340, 700, 340), Line(id(22), id(12), id(13), 700, 340, 300, 900)};
    BoardCanvas& c = open(b);
    model->setCamera({600, 400});
    settle();
    const auto at = [&](double x, double y) { return QPointF(c.mapFromScene(QPointF(x, y))); };
    drag(at(250, 250), at(950, 450), Qt::LeftButton);
    EXPECT_FALSE(model->selection());
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(11), id(12)}));
    QTest::keyClick(canvas, Qt::Key_Delete);
    ASSERT_EQ(shown().free.size(), 1u);
    EXPECT_EQ(shown().free[0].id, id(13));
    EXPECT_TRUE(shown().lines.empty());
    EXPECT_TRUE(model->marked().empty());
    ASSERT_TRUE(shown().trash);
    EXPECT_EQ(shown().trash->size(), 2u);
    model->undo();
    EXPECT_EQ(shown().free.size(), 3u);
    EXPECT_EQ(shown().lines.size(), 2u);
    EXPECT_FALSE(shown().trash);
}
