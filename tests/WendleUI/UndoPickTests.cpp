// Undo and Redo from the board screen's top bar over what the user has picked
// with the mouse: the pick keeps only what the board still holds.
#include "FreeCardTest.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Board/BarButton.h"

#include <QContextMenuEvent>
#include <QTest>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

class UndoPickTest : public FreeCardTest {
protected:
    void undo() {
        QTest::mouseClick(view->topBar()->undoButton(), Qt::LeftButton);
        settle();
    }
    void redo() {
        QTest::mouseClick(view->topBar()->redoButton(), Qt::LeftButton);
        settle();
    }
    // One undo step that adds a section of the kind, placed at the board's top left.
    void addSection(int n, SectionKind kind) {
        model->update(id(1), [&](Board& b) {
            BoardSection s(id(n), kind, QStringLiteral("Added"));
            s.width = 900;
            s.height = 500;
            b.sections.push_back(s);
        });
        const Rect frame = sectionFrame(n);
        model->setZoom(0.6);
        model->setCamera({frame.midX(), frame.midY()});
        settle();
    }
    // Undo from the board's own menu, opened by a secondary click on the empty
    // board: it leaves the box being typed in as it is.
    void undoFromBoardMenu() {
        const QStringList seen = menuTexts(
            [&] {
                QWidget* port = canvas().viewport();
                const QPoint at(20, 20);
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
                QApplication::sendEvent(port, &event);
            },
            QStringLiteral("Undo"));
        ASSERT_TRUE(seen.contains(QStringLiteral("Undo"))) << seen.join('|').toStdString();
    }
    Rect sectionFrame(int n) const { return sectionFrames(shown().sections, shown()).value(id(n)); }
};

}  // namespace

// Cards marked by Shift-clicks, one of them added by the step undone: the
// marked set keeps the card still there; Redo brings the card back unmarked.
TEST_F(UndoPickTest, UndoDropsTheMarkedThingsItTookAway) {
    open({freeCard(1, FreeKind::note, 100, 100), freeCard(2, FreeKind::note, 400, 100)});
    model->update(id(1), [&](Board& b) { b.free.push_back(freeCard(3, FreeKind::note, 700, 100)); });
    settle();
    click(over(1), Qt::ShiftModifier);
    click(over(3), Qt::ShiftModifier);
    ASSERT_EQ(model->marked(), (std::set<QUuid>{id(1), id(3)}));

    undo();
    ASSERT_FALSE(card(3));
    EXPECT_EQ(model->marked(), std::set<QUuid>{id(1)});
    // A press on the one card left is its own, not the drag of a group.
    EXPECT_FALSE(model->picking().movesWithMarked(id(1)));

    redo();
    ASSERT_TRUE(card(3));
    EXPECT_EQ(model->marked(), std::set<QUuid>{id(1)});
}

// A section picked by a click on its strip, and a box typed in, each in a
// section the step undone had added: neither stays picked.
TEST_F(UndoPickTest, UndoLetsGoOfTheSectionAndTheBoxItTookAway) {
    open({});
    addSection(51, SectionKind::references);
    const Rect strip = sectionFrame(51);
    click(canvas().viewportPoint({strip.minX() + 40, strip.minY() + 10}).toPoint());
    ASSERT_EQ(model->pickedSection(), id(51));
    undo();
    ASSERT_TRUE(shown().sections.empty());
    EXPECT_FALSE(model->pickedSection());

    open({});
    addSection(52, SectionKind::brief);
    view->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    SectionTextItem* goal = canvas().boardScene().writing().place(id(52), QStringLiteral("goal"));
    ASSERT_TRUE(goal);
    clickInScene(canvas(), goal->sceneFrame().center());
    ASSERT_TRUE(waitFor([&] { return model->activeBox().has_value(); }));
    ASSERT_EQ(model->activeBox()->section, id(52));
    undoFromBoardMenu();
    ASSERT_TRUE(shown().sections.empty());
    EXPECT_FALSE(model->activeBox());
}
