// A section dragged past the board's left and top edges shifts the whole
// board back onto the canvas, the view following it; Undo and Redo of that
// move bring back the view the board had with each state, and what is saved
// is the board as shown.
#include "BoardViewTest.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Store/Storage.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <map>
#include <string>
#include <utility>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A moodboard holding a picture and a references section in the default row,
// a note and a picture card below them, and a line from the note.
Board rowBoard() {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections = {BoardSection(id(51), SectionKind::moodboard, QStringLiteral("Moodboard")),
                  BoardSection(id(52), SectionKind::references, QStringLiteral("References"))};
    b.sections[0].items.push_back(MediaItem(id(80), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
    b.scenes.clear();
    b.free = {FreeCard(id(11), FreeKind::note, 300, 1400, 200, QStringLiteral("Call the studio")),
              FreeCard(id(12), FreeKind::image, 800, 1400, 200)};
    b.lines = {Line(id(60), std::nullopt, std::nullopt, 300, 1400, 900, 1700)};
    return b;
}

class SectionShiftUndoTest : public BoardViewTest {
protected:
    BoardCanvas& canvas() const { return *qobject_cast<BoardView*>(root->shownPage())->canvas(); }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    Rect frame(int n) const { return sectionFrames(shown().sections, shown()).value(id(n)); }

    // Where each thing of the board lies in the canvas's viewport (x, y), as
    // the view maps its scene there.
    std::map<std::string, std::pair<int, int>> onScreen() const {
        BoardCanvas& view = canvas();
        const BoardScene& scene = view.boardScene();
        std::map<std::string, std::pair<int, int>> at;
        const auto put = [&](const std::string& name, QPointF scenePoint) {
            const QPoint p = view.mapFromScene(scenePoint);
            at[name] = {p.x(), p.y()};
        };
        for (const int n : {51, 52})
            if (const SectionItem* item = scene.sectionItem(id(n))) put("section " + std::to_string(n), item->pos());
        for (const int n : {11, 12})
            if (const CardItem* item = scene.cardItem(id(n))) put("card " + std::to_string(n), item->pos());
        if (const LineItem* line = scene.lineItem(id(60))) put("line", line->sceneBoundingRect().topLeft());
        if (const PictureTile* tile = scene.pictureTile(id(80))) put("picture", tile->scenePos());
        return at;
    }
    void keys(Qt::KeyboardModifiers mods) {
        BoardCanvas& view = canvas();
        view.activateWindow();
        view.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return view.hasFocus(); }));
        QTest::keyClick(&view, Qt::Key_Z, mods);
        settle();
    }
};

}  // namespace

TEST_F(SectionShiftUndoTest, UndoAndRedoOfAMovePastTheEdgesBringBackTheirViews) {
    open({rowBoard()}, id(1));
    model->setZoom(0.5);
    model->setCamera({500, 500});
    settle();
    const Board before = shown();
    const Point cameraBefore = model->camera();
    const auto screenBefore = onScreen();
    ASSERT_EQ(screenBefore.size(), 6u) << "two sections, two cards, the line and the picture";

    // The moodboard's strip, dragged 260 left and 300 up: past both edges.
    const Rect a = frame(51);
    const QPointF from = canvas().viewportPoint({a.minX() + 40, a.minY() + 10});
    const QPointF to = canvas().viewportPoint({a.minX() + 40 - 260, a.minY() + 10 - 300});
    ASSERT_TRUE(canvas().viewport()->rect().contains(to.toPoint()));
    dragInViewport(canvas(), from, to);
    ASSERT_LT(a.minX() - 260, 0);
    ASSERT_EQ(frame(51).minX(), 0) << "the board was shifted onto the canvas";
    const Board moved = shown();
    const Point cameraMoved = model->camera();
    ASSERT_NE(cameraMoved, cameraBefore);
    const auto screenMoved = onScreen();

    keys(Qt::ControlModifier);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(model->camera(), cameraBefore);
    EXPECT_EQ(onScreen(), screenBefore);

    keys(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), moved);
    EXPECT_EQ(model->camera(), cameraMoved);
    EXPECT_EQ(onScreen(), screenMoved);

    // Saved and opened again, at the same view, the board shows the same.
    model->saveAndWait();
    EXPECT_EQ(Storage(dir.path() + QStringLiteral("/store"), dir.path()).loadBoards(), std::vector<Board>{moved});
    root.reset();
    model.reset();
    makeModel();
    root = std::make_unique<WendleRootView>(*model);
    showAt(*root, {1200, 760});
    model->setScreen(WendleModel::Screen::board(id(1)));
    settle();
    model->setZoom(0.5);
    model->setCamera(cameraMoved);
    settle();
    EXPECT_EQ(shown(), moved);
    EXPECT_EQ(onScreen(), screenMoved);
}
