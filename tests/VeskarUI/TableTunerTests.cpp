// The table tuner: the columns fitted to the room, dragged widths kept, no
// sideways scroll, and the top on a new place.
#include "Application.h"

#include "VeskarUI/Kit/TableTuner.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest/QTest>

namespace {

// ---- The table tuner ----

TEST(TableTunerFit, ExcessComesOffLastThenFirstThenRightToLeftAndRoomGoesToTheLast) {
    // These add up to 240, the narrowest the four columns can be together.
    const std::vector<double> mins{100, 50, 50, 40};
    struct Case {
        const char* what;
        std::vector<double> wanted;
        std::vector<double> maxs;
        double room;
        std::vector<double> fitted;
    };
    const double inf = TableTuner::noMaximum;
    // The wanted widths add up to 500. With room for 280, 220 must go: the last column gives 60
    // and the first 100, both reaching their minimum, then the third gives 50 and the second the
    // remaining 10. With room for 100 all stop at their minimums and the row stays too wide.
    const Case cases[] = {
        {"fits", {200, 100, 100, 100}, {inf, inf, inf, inf}, 500, {200, 100, 100, 100}},
        {"last absorbs", {200, 100, 100, 100}, {inf, inf, inf, inf}, 460, {200, 100, 100, 60}},
        {"last to its minimum, then the first", {200, 100, 100, 100}, {inf, inf, inf, inf}, 400, {160, 100, 100, 40}},
        {"then right to left", {200, 100, 100, 100}, {inf, inf, inf, inf}, 280, {100, 90, 50, 40}},
        {"what none absorbs stays", {200, 100, 100, 100}, {inf, inf, inf, inf}, 100, {100, 50, 50, 40}},
        {"room to the last only", {200, 100, 100, 100}, {inf, inf, inf, inf}, 600, {200, 100, 100, 200}},
        {"up to its maximum", {200, 100, 100, 100}, {inf, inf, inf, 150}, 600, {200, 100, 100, 150}},
        {"half a pixel is nothing", {200, 100, 100, 100}, {inf, inf, inf, inf}, 500.4, {200, 100, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableTuner::fitColumns(c.wanted, mins, c.maxs, c.room), c.fitted) << c.what;
}

TEST(TableTunerView, FitsTheViewKeepsDraggedWidthsHoldsScrollAtZeroAndGoesToTopOnANewPlace) {
    ensureApplication();
    // Dragged widths outlive the tables they were made in, so they are cleared here and again at
    // the end to keep tests from affecting each other.
    TableTuner::forgetDraggedWidths();
    // 300 rows of 20 pixels are far taller than the view, which the scroll checks below need.
    QStandardItemModel items(300, 4);
    const auto makeView = [&](QTreeView& view) {
        view.setModel(&items);
        view.resize(640, 300);
        auto* tuner = new TableTuner(&view, 20, "t", {{200, 120}, {100, 60}, {100, 60}, {100, 60}});
        view.show();
        // The show and resize events have to be handled before fit(), so that it measures the
        // viewport at its shown size.
        QCoreApplication::processEvents();
        tuner->fit();
        return tuner;
    };
    QTreeView view;
    TableTuner* tuner = makeView(view);
    const auto total = [](QTreeView& v) {
        int sum = 0;
        for (int i = 0; i < v.header()->count(); ++i) sum += v.header()->sectionSize(i);
        return sum;
    };
    // The columns ask for 500 in all; what is left of the viewport goes to the last one, so the
    // first keeps its 200.
    EXPECT_EQ(total(view), view.viewport()->width());
    EXPECT_EQ(view.header()->sectionSize(0), 200);
    EXPECT_EQ(view.sizeHintForRow(0), 20);

    view.header()->resizeSection(0, 260);  // as a drag does
    EXPECT_EQ(view.header()->sectionSize(0), 260);
    // The 60 pixels gained by the first column are taken from the others, so the sum does not
    // change.
    EXPECT_EQ(total(view), view.viewport()->width());
    QTreeView again;
    // This table has the same key, "t", and so picks up the 260 instead of the 200 it asks for.
    makeView(again);
    EXPECT_EQ(again.header()->sectionSize(0), 260) << "a dragged width outlives its table";

    view.horizontalScrollBar()->setValue(40);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);

    tuner->setPlace(QString("a"));
    // Row 250 starts 5000 pixels down, so the view has to scroll to reach it.
    view.scrollTo(items.index(250, 0));
    tuner->setPlace(QString("a"));
    EXPECT_GT(view.verticalScrollBar()->value(), 0) << "the same place keeps the scroll";
    tuner->setPlace(QString("b"));
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    TableTuner::forgetDraggedWidths();
}

// A divider dragged by the mouse: a column the user pulls narrower than its
// least width stops at that width, now and on every later fit.
TEST(TableTunerView, ADraggedColumnStopsAtItsLeastWidth) {
    ensureApplication();
    TableTuner::forgetDraggedWidths();
    QStandardItemModel items(20, 4);
    QTreeView view;
    view.setModel(&items);
    view.resize(640, 300);
    auto* tuner = new TableTuner(&view, 20, "least", {{200, 120}, {100, 60}, {100, 60}, {100, 60}});
    view.show();
    // The drag below is made of real mouse events, so the window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    tuner->fit();
    QHeaderView* header = view.header();
    ASSERT_EQ(header->sectionSize(0), 200);
    // A header is a scroll area, so its mouse events go to its viewport.
    QWidget* grip = header->viewport();
    const int y = header->height() / 2;
    // The last pixel of the first column, close enough to the edge for a press to grab the
    // divider.
    const int divider = header->sectionViewportPosition(1) - 1;
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(divider, y));
    // This move already asks for about 100, under the least width of 120, and the next for almost
    // nothing.
    QTest::mouseMove(grip, QPoint(divider - 100, y));
    QTest::mouseMove(grip, QPoint(2, y));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    EXPECT_EQ(header->sectionSize(0), 120) << "the drag reached the divider's far left";
    // A second fit would bring back a narrower width if the raw drag had been remembered.
    tuner->fit();
    EXPECT_EQ(header->sectionSize(0), 120);
    QTreeView again;
    again.setModel(&items);
    again.resize(640, 300);
    // No explicit fit() here: under the same key, "least", the new table must come up at the kept
    // width by itself.
    new TableTuner(&again, 20, "least", {{200, 120}, {100, 60}, {100, 60}, {100, 60}});
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.header()->sectionSize(0), 120) << "the kept width is the least one";
    TableTuner::forgetDraggedWidths();
}

}  // namespace
