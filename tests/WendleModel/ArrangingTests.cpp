// The arranging commands on boards written by the store: nudging on the fake
// clock, aligning and spacing, tidying, boxes and the canvas shift.
#include "Harness.h"

#include <cmath>

using namespace wendle;
using namespace WendleHarness;

namespace {

FreeCard note(int n, double x, double y, double width = 200) { return FreeCard(id(n), FreeKind::note, x, y, width); }

class ArrangingTest : public ModelTest {
protected:
    // Board 1 is open; board 2 stands beside it.
    void start(Board first, std::vector<Board> more = {}) {
        more.insert(more.begin(), std::move(first));
        storeBoards(more);
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
    }
    std::size_t undoSteps() const {
        return WendleHarness::undoSteps(*model, WendleModel::UndoScope::of(id(1)));
    }
    const FreeCard& card(int n) const {
        const auto b = model->boardHandle(id(1));
        return *std::find_if(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.id == id(n); });
    }
    Board boardWithNotes(std::vector<FreeCard> notes) const {
        Board b = board(1);
        b.free = std::move(notes);
        return b;
    }
};

}  // namespace

// Arrow presses on one board are one undo step while each comes at most
// 1.5 s after the last; undo puts the cards back where the burst started.
TEST_F(ArrangingTest, ANudgeBurstIsOneUndoStep) {
    struct Case {
        const char* what;
        double gap;
        int presses;
        std::size_t steps;
    };
    const std::vector<Case> cases{
        {"key repeat for three seconds", 0.03, 100, 1},
        {"presses 1.4 s apart", 1.4, 3, 1},
        {"presses exactly 1.5 s apart", 1.5, 2, 2},
        {"presses 2 s apart", 2.0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(boardWithNotes({note(10, 100, 100), note(11, 400, 100)}));
        const std::set<QUuid> picked{id(10), id(11)};
        for (int i = 0; i < c.presses; ++i) {
            if (i > 0) time.advance(c.gap);
            EXPECT_TRUE(model->arranging().nudge(1, 0, id(1), picked));
        }
        EXPECT_EQ(undoSteps(), c.steps);
        EXPECT_EQ(card(10).x, 100 + c.presses);
        EXPECT_EQ(model->arranging().lastNudge(), time.now);
        for (std::size_t i = 0; i < c.steps; ++i) model->undo();
        EXPECT_EQ(card(10).x, 100);
        EXPECT_EQ(card(11).x, 400);
        EXPECT_EQ(storedBoards()[0].free[0].x, 100) << "saved at once";
    }

    // A change of another board in between starts a new step.
    start(boardWithNotes({note(10, 100, 100)}), {board(2)});
    EXPECT_TRUE(model->arranging().nudge(0, 10, id(1), {id(10)}));
    time.advance(0.2);
    model->update(id(2), [](Board& b) { b.title = "Elsewhere"; });
    time.advance(0.2);
    EXPECT_TRUE(model->arranging().nudge(0, 10, id(1), {id(10)}));
    EXPECT_EQ(undoSteps(), 2u);

    // The first press after a pause never folds into a change just made to
    // the same board (here a retitling 0.3 s before).
    time.advance(2);
    model->update(id(1), [](Board& b) { b.title = "Renamed"; });
    time.advance(0.3);
    EXPECT_TRUE(model->arranging().nudge(0, 10, id(1), {id(10)}));
    EXPECT_EQ(undoSteps(), 4u);
    model->undo();
    EXPECT_EQ(model->boardHandle(id(1))->title, "Renamed");
}

// Nudging other cards right after a run of nudges is a step of its own:
// one Undo takes back only the cards nudged last.
TEST_F(ArrangingTest, NudgingOtherCardsIsAStepOfItsOwn) {
    start(boardWithNotes({note(10, 100, 100), note(11, 400, 100)}), {board(2)});
    EXPECT_TRUE(model->arranging().nudge(0, 10, id(1), {id(10)}));
    time.advance(0.3);
    EXPECT_TRUE(model->arranging().nudge(0, 10, id(1), {id(11)}));
    model->undo();
    EXPECT_EQ(card(11).y, 100);
    EXPECT_EQ(card(10).y, 110) << "the first card's nudge is its own step";
}

// A nudge never puts a card left of or above 0, moves only top-level cards,
// and gives the key back when it does not apply.
TEST_F(ArrangingTest, NudgeStopsAtTheEdgeAndLeavesColumnsAlone) {
    FreeCard inColumn = note(12, 300, 300);
    inColumn.parent = id(20);
    Board b = boardWithNotes({note(10, 0.5, 5), note(11, 0, 0), inColumn, FreeCard(id(20), FreeKind::column, 280, 280)});
    start(b, {board(2)});

    EXPECT_TRUE(model->arranging().nudge(-1, -10, id(1), {id(10), id(12)}));
    EXPECT_EQ(card(10).x, 0);
    EXPECT_EQ(card(10).y, 0);
    EXPECT_EQ(card(12).x, 300) << "a card in a column never moves";
    EXPECT_EQ(undoSteps(), 1u);

    // At the edge already: taken, yet nothing changes and no step is added.
    time.advance(3);
    EXPECT_TRUE(model->arranging().nudge(-1, 0, id(1), {id(11)}));
    EXPECT_EQ(undoSteps(), 1u);

    const Date before = *model->arranging().lastNudge();
    time.advance(3);
    struct Refused {
        const char* what;
        QUuid board;
        std::set<QUuid> picked;
    };
    const std::vector<Refused> refused{
        {"only cards in a column", id(1), {id(12)}},
        {"nothing picked", id(1), {}},
        {"cards of another board", id(2), {id(10)}},
        {"no such board", id(9), {id(10)}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(model->arranging().nudge(1, 0, r.board, r.picked));
    }
    model->setEditing(id(10));
    EXPECT_FALSE(model->arranging().nudge(1, 0, id(1), {id(10)})) << "the arrows move the caret";
    EXPECT_EQ(model->arranging().lastNudge(), before);
    EXPECT_EQ(card(10).x, 0);
}

// Centres and even spacing move the picked top-level cards in one undo step;
// cards with the same left edge keep their board order.
TEST_F(ArrangingTest, AlignAndDistributeAreOneUndoStepEach) {
    FreeCard inColumn = note(13, 0, 0);
    inColumn.parent = id(20);
    start(boardWithNotes({note(10, 100, 50, 50), note(11, 0, 300, 400), note(12, 600, 700, 100), inColumn,
                          FreeCard(id(20), FreeKind::column, 900, 900)}));

    EXPECT_TRUE(model->arranging().align(CardSnap::Edge::centre, id(1), {id(10), id(11)}, {}));
    EXPECT_EQ(card(10).x, 175);
    EXPECT_EQ(card(11).x, 0);
    EXPECT_EQ(card(10).y, 50);
    EXPECT_EQ(undoSteps(), 1u);
    const Date edited = model->boardHandle(id(1))->edited;

    // Already lined up: taken, no step, the edited date stays.
    time.advance(5);
    EXPECT_TRUE(model->arranging().align(CardSnap::Edge::centre, id(1), {id(10), id(11)}, {}));
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(model->boardHandle(id(1))->edited, edited);
    model->undo();
    EXPECT_EQ(card(10).x, 100);

    // Left edges tie at 0 (card 10 moved there first): board order decides,
    // so 10 stays first and 11 goes after it. Gap (700 − 0 − 550) ÷ 2 = 75.
    ASSERT_TRUE(model->arranging().align(CardSnap::Edge::left, id(1), {id(10), id(11)}, {}));
    ASSERT_EQ(card(10).x, 0);
    EXPECT_TRUE(model->arranging().distribute(true, id(1), {id(10), id(11), id(12)}, {}));
    EXPECT_EQ(card(10).x, 0);
    EXPECT_EQ(card(11).x, 125);
    EXPECT_EQ(card(12).x, 600);
    EXPECT_EQ(card(11).y, 300);
    EXPECT_EQ(undoSteps(), 2u);
    model->undo();
    EXPECT_EQ(card(11).x, 0);

    // Down, card 10 measured at 100 and the others at a note's 120:
    // gap (700 + 120 − 50 − 340) ÷ 2 = 215.
    EXPECT_TRUE(model->arranging().distribute(false, id(1), {id(10), id(11), id(12)}, {{id(10), 100}}));
    EXPECT_EQ(card(11).y, 50 + 100 + 215);

    struct Refused {
        const char* what;
        std::set<QUuid> picked;
        bool taken;
    };
    const std::vector<Refused> cases{
        {"one card and a card in a column", {id(10), id(13)}, false},
        {"two cards: nothing to space", {id(10), id(11)}, true},
    };
    const std::size_t steps = undoSteps();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(model->arranging().distribute(true, id(1), c.picked, {}), c.taken);
        EXPECT_EQ(undoSteps(), steps);
    }
    EXPECT_FALSE(model->arranging().align(CardSnap::Edge::top, id(9), {id(10), id(11)}, {}));
}

// Tidying: the loose photo becomes a "Moodboard" picture, the cards go into
// rows from x 160, and one undo brings all of it back.
TEST_F(ArrangingTest, TidyIsOneUndoStep) {
    Board b = boardWithNotes({note(10, 900, 40, 260), note(11, 50, 900, 260)});
    FreeCard photo(id(12), FreeKind::image, 400, 400, 300, {}, QStringLiteral("Beach"));
    photo.media = MediaItem(id(30), QStringLiteral("beach.jpg"), 1.5, std::nullopt, false);
    b.free.push_back(photo);
    start(b);
    const Board before = *model->boardHandle(id(1));

    model->arranging().tidyBoard({{id(10), 90}}, id(1));
    const auto tidied = model->boardHandle(id(1));
    ASSERT_EQ(tidied->sections.size(), 1u);
    EXPECT_EQ(tidied->sections[0].title, "Moodboard");
    ASSERT_EQ(tidied->sections[0].items.size(), 1u);
    EXPECT_EQ(tidied->sections[0].items[0].caption, std::optional<QString>("Beach"));
    ASSERT_EQ(tidied->free.size(), 2u);
    EXPECT_EQ(card(10).x, 160);
    EXPECT_EQ(card(11).x, 160 + 260 + 24);
    EXPECT_EQ(card(10).y, card(11).y);
    EXPECT_EQ(undoSteps(), 1u);

    model->undo();
    EXPECT_EQ(*model->boardHandle(id(1)), before);

    model->arranging().tidyCards({}, 500, id(1));
    EXPECT_EQ(card(10).y, 500);
    EXPECT_EQ(card(12).y, 500);
    EXPECT_EQ(model->boardHandle(id(1))->sections.size(), 0u) << "only the rows";
    EXPECT_EQ(undoSteps(), 1u);
}

// A box placed on top takes the board's next stacking order in one undo
// step; dragged past the canvas's left edge, the board then grows.
TEST_F(ArrangingTest, PlacingAndResettingBoxes) {
    Board b = board(1);
    b.free = {note(10, 300, 300)};
    b.free[0].z = 7;
    BoardSection brief(id(40), SectionKind::brief, QStringLiteral("Brief"));
    brief.x = 0;
    brief.y = 236;
    b.sections = {brief};
    start(b);

    model->arranging().placeBox(QStringLiteral("goal"), id(40), Rect(-50, 10, 100, 50), true, id(1));
    const auto placed = model->boardHandle(id(1));
    ASSERT_TRUE(placed->sections[0].boxes);
    const BoxFrame goal = placed->sections[0].boxes->at(QStringLiteral("goal"));
    EXPECT_EQ(goal.z, 8);
    EXPECT_EQ(goal.width, 140);
    EXPECT_EQ(goal.x, -50);
    EXPECT_EQ(placed->sections[0].x, 50) << "the board grew by the box's overhang";
    EXPECT_EQ(placed->free[0].x, 350);
    EXPECT_EQ(undoSteps(), 1u);

    model->arranging().resetBoxes(id(40), id(1));
    EXPECT_FALSE(model->boardHandle(id(1))->sections[0].boxes);
    EXPECT_EQ(undoSteps(), 2u);
    model->undo();
    EXPECT_TRUE(model->boardHandle(id(1))->sections[0].boxes);
}

// The shift onto the canvas rewrites the board without an undo step or an
// edited stamp; the camera follows only the board on screen; an away board,
// an unknown id and a damaged coordinate change nothing.
TEST_F(ArrangingTest, GrowingOntoTheCanvasMovesTheCamera) {
    Board left = boardWithNotes({note(10, -0.5, 40)});
    left.sections = {BoardSection(id(40), SectionKind::idea, QStringLiteral("Idea"))};
    Board offScreen = board(2);
    offScreen.free = {note(11, 10, -3.25)};
    Board away = board(3);
    away.free = {note(12, -20, 0)};
    away.away = BoardAway{Date::fromReference(9)};
    Board damaged = board(4);
    damaged.free = {note(13, -1e308, 0), note(14, -5, 0)};
    start(left, {offScreen, away, damaged});
    model->setCamera({900, 700});
    const std::vector<Board> was = storedBoards();

    model->growIfNeeded(id(1));
    EXPECT_EQ(card(10).x, 0.5);
    const auto grown = model->boardHandle(id(1));
    EXPECT_EQ(grown->sections[0].x, 160 + 1) << "the default place is stored, shifted";
    EXPECT_EQ(grown->sections[0].y, 236);
    EXPECT_EQ(grown->edited, was[0].edited);
    EXPECT_EQ(model->camera(), (Point{901, 700}));
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(storedBoards()[0].free[0].x, 0.5) << "saved";

    model->growIfNeeded(id(2));
    EXPECT_EQ(model->boardHandle(id(2))->free[0].y, 0.75);
    EXPECT_EQ(model->camera(), (Point{901, 700})) << "not on screen";

    for (int n : {3, 4, 9}) {
        SCOPED_TRACE(n);
        model->growIfNeeded(id(n));
    }
    EXPECT_EQ(*model->boardHandle(id(3)), was[2]);
    EXPECT_EQ(*model->boardHandle(id(4)), was[3]);
    EXPECT_EQ(model->camera(), (Point{901, 700}));
}

// Moving a section pins the others at their default places; one whose default
// place overflowed to infinity (after sections of absurd widths) stays a
// default, so the moved board can still be written.
TEST_F(ArrangingTest, MovingASectionPinsOnlyFinitePlaces) {
    Board b = board(1);
    for (int n : {40, 41, 42}) b.sections.emplace_back(id(n), SectionKind::idea, QStringLiteral("Idea"));
    b.sections[0].width = 1e308;
    b.sections[1].width = 1e308;
    start(b);

    model->sections().placeSection(id(40), Rect(300, 400, 240, 260), false, id(1));
    const auto moved = model->boardHandle(id(1));
    EXPECT_EQ(moved->sections[0].x, 300);
    EXPECT_EQ(moved->sections[1].x, 160 + 1e308 + 28) << "a finite default place is pinned";
    EXPECT_FALSE(moved->sections[2].x) << "the place at infinity stays a default";
    EXPECT_EQ(undoSteps(), 1u);
    model->saveAndWait();
    EXPECT_FALSE(model->saveFailed());
    EXPECT_EQ(storedBoards()[0].sections[0].x, 300) << "the move is in the file";
}

// Each state of the board has its own camera, however it is reached: Undo
// and Redo over moves that shifted the board onto the canvas and moves that
// did not move the camera back and forth by each step's own shift only.
TEST_F(ArrangingTest, UndoAndRedoTakeTheCameraBackToEachStatesView) {
    Board b = board(1);
    for (int n : {40, 41}) b.sections.emplace_back(id(n), SectionKind::idea, QStringLiteral("Idea"));
    start(b);
    model->setCamera({900, 700});
    const auto place = [&](int n, double x, double y) {
        model->sections().placeSection(id(n), Rect(x, y, 240, 260), false, id(1));
    };
    std::vector<std::pair<Board, Point>> states{{*model->boardHandle(id(1)), model->camera()}};
    const auto keep = [&] { states.emplace_back(*model->boardHandle(id(1)), model->camera()); };
    place(40, -40, 236);  // shifted right by 40
    keep();
    place(41, 1000, 600);  // no shift
    keep();
    place(41, 1000, -10);  // shifted down by 10
    keep();
    ASSERT_EQ(states[1].second, (Point{940, 700}));
    ASSERT_EQ(states[3].second, (Point{940, 710}));
    ASSERT_EQ(undoSteps(), 3u);

    for (int at = 2; at >= 0; --at) {
        SCOPED_TRACE(testing::Message() << "undone to " << at);
        model->undo();
        EXPECT_EQ(*model->boardHandle(id(1)), states[at].first);
        EXPECT_EQ(model->camera(), states[at].second);
    }
    for (int at = 1; at <= 3; ++at) {
        SCOPED_TRACE(testing::Message() << "redone to " << at);
        model->redo();
        EXPECT_EQ(*model->boardHandle(id(1)), states[at].first);
        EXPECT_EQ(model->camera(), states[at].second);
    }
}
