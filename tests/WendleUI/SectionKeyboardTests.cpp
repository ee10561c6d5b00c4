// Sections picked from the keyboard on the board screen: Tab comes to each
// section's title strip in the board's order, before what the section holds
// (a picture section's pictures), and the picked section's menu is opened
// and run with the keys.
#include "BoardViewTest.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <QPushButton>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A moodboard holding a picture, a references section and a note below them.
Board picturesBoard() {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections = {BoardSection(id(51), SectionKind::moodboard, QStringLiteral("Moodboard")),
                  BoardSection(id(52), SectionKind::references, QStringLiteral("References"))};
    b.sections[0].items.push_back(MediaItem(id(80), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
    b.scenes.clear();
    b.free = {FreeCard(id(11), FreeKind::note, 300, 1400, 200, QStringLiteral("Call the studio"))};
    return b;
}

class SectionKeyboardTest : public BoardViewTest {
protected:
    BoardCanvas& openBoard(const Board& b) {
        BoardCanvas& canvas = *open({b}, id(1)).canvas();
        canvas.activateWindow();
        canvas.setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
        return canvas;
    }
    static void tab(BoardCanvas& canvas, bool back = false) {
        QTest::keyClick(&canvas, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
    }
    bool shownPicked(BoardCanvas& canvas, int n) const {
        const SectionItem* item = canvas.boardScene().sectionItem(id(n));
        return model->pickedSection() == id(n) && item && item->picked();
    }
};

}  // namespace

// Tab picks a picture section by its strip, shown picked, then its pictures;
// Shift+F10 opens the section's menu, "Delete Section…" chosen there asks,
// the question is answered with the keys, and Undo brings the section back
// with its picture.
TEST_F(SectionKeyboardTest, TabPicksAPictureSectionWhoseMenuDeletesItAndUndoBringsItBack) {
    const Board b = picturesBoard();
    BoardCanvas& canvas = openBoard(b);
    tab(canvas);
    EXPECT_TRUE(shownPicked(canvas, 51));
    EXPECT_FALSE(model->selection());
    tab(canvas);
    EXPECT_EQ(model->selection(), id(80)) << "the section's picture after its strip";
    EXPECT_FALSE(model->pickedSection());
    tab(canvas);
    EXPECT_TRUE(shownPicked(canvas, 52));
    EXPECT_FALSE(canvas.boardScene().sectionItem(id(51))->picked());
    tab(canvas);
    EXPECT_EQ(model->selection(), id(11)) << "the cards come after the sections";
    EXPECT_FALSE(model->pickedSection());
    tab(canvas, true);
    EXPECT_TRUE(shownPicked(canvas, 52));
    EXPECT_FALSE(model->selection());
    tab(canvas, true);
    EXPECT_EQ(model->selection(), id(80));
    tab(canvas, true);
    EXPECT_TRUE(shownPicked(canvas, 51));

    QTest::keyClick(&canvas, Qt::Key_F10, Qt::ShiftModifier);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), CanvasWords::deleteSection());
    QTest::keyClick(menu, Qt::Key_Return);
    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    auto* erase = box->findChild<QPushButton*>(QStringLiteral("delete"));
    for (int i = 0; i < 4 && QApplication::focusWidget() != erase; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), erase);
    QTest::keyClick(erase, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    ASSERT_EQ(model->boardHandle(id(1))->sections.size(), 1u);
    EXPECT_EQ(model->boardHandle(id(1))->sections.front().id, id(52));

    canvas.activateWindow();
    canvas.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(model->boardHandle(id(1))->sections, b.sections);
}

// A board away on the other computer is only read: Tab offers no section
// nor line to pick there and comes to the card.
TEST_F(SectionKeyboardTest, ABoardAwayOffersNoSectionToTab) {
    Board b = picturesBoard();
    b.away = BoardAway{Date::now()};
    b.lines = {Line(id(60), id(11), std::nullopt, 0, 0, 700, 1500)};
    BoardCanvas& canvas = openBoard(b);
    tab(canvas);
    EXPECT_EQ(model->selection(), id(11));
    EXPECT_FALSE(model->pickedSection());
    tab(canvas, true);
    EXPECT_FALSE(canvas.hasFocus()) << "nothing before the card";
    EXPECT_FALSE(model->pickedSection());
    canvas.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    tab(canvas);
    ASSERT_EQ(model->selection(), id(11));
    tab(canvas);
    EXPECT_NE(model->selection(), id(60)) << "no line after the card";
}
