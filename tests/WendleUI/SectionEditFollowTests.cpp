// The scene after a change of the shot list or of a budget alone, which it
// shows in place: the tile or row typed in shows the new words, what else
// shows them (a shot card, the totals) follows, an undo brings them back, and
// a change that moves or adds things still rebuilds what it must.
#include "PlanningFixture.h"

#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/ShotGrid.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetRowItem.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/ShotGrid/SceneHeadingItem.h"
#include "WendleUI/ShotGrid/ShotGridItem.h"
#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"

#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Drives a real canvas over one fixed board and checks that its scene keeps up with the model.
// Each test changes the model, or types into the canvas, then calls settle() before it reads the
// scene. Item pointers taken before a change are compared with fresh lookups afterwards, which
// tells an item updated in place from one rebuilt. Edits to a shot or an amount are expected to
// keep their tile or row, while added and removed shots, scenes and lines are checked against the
// layout code's own results. The scene helpers look items up on each call, so they hold nothing
// across a change.
Shot followedShot(int n, const char* summary) {
    Shot shot = Board::blankShot();
    shot.id = id(n);
    shot.summary = QString::fromLatin1(summary);
    return shot;
}

// The amount is a plain double, so a line built here starts with one; the typing test clears it
// through updateBudget to get a line without an amount.
BudgetLine followedCost(int n, const char* item, double amount) {
    return BudgetLine(id(n), {{QStringLiteral("item"), QString::fromLatin1(item)}}, amount, std::nullopt, std::nullopt);
}

// Shots section 51 (scenes 80: shots 81, 82; 90: shot 91), budget section 61
// (lines 71, 72, 73), shot card 13 showing shot 82 and note 11.
class SectionEditFollowTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Shoot"), LayoutKind::blank);
        BoardSection shots(id(51), SectionKind::shots, QStringLiteral("Shot list"));
        shots.x = 100;
        shots.y = 100;
        shots.width = 900;
        shots.height = 700;
        BoardSection costs(id(61), SectionKind::budget, QStringLiteral("Budget"));
        costs.x = 1100;
        costs.y = 100;
        // Only the width is set: the section's height is left to follow from its lines, which the
        // test that adds a line depends on.
        costs.width = 700;
        Budget budget = Budget::starting();
        budget.currency = QStringLiteral("USD");
        budget.total = 1000;
        // These replace whatever lines the starting budget has, so the sums are known: 100 + 50 +
        // 5 = 155 spent.
        budget.lines = {followedCost(71, "Van", 100), followedCost(72, "Lunch", 50), followedCost(73, "Tape", 5)};
        costs.budget = budget;
        b.sections = {shots, costs};
        b.scenes = {ShotScene{id(80), QStringLiteral("Kitchen"), {}, {}, {followedShot(81, "Rope"), followedShot(82, "Knot")}},
                    ShotScene{id(90), QStringLiteral("Hall"), {}, {}, {followedShot(91, "Door")}}};
        // The scenes are put together by hand rather than through the model's own calls, so their
        // shots are numbered here, before the model gets the board.
        ShotList::renumber(b.scenes);
        FreeCard shotCard(id(13), FreeKind::shot, 100, 1200, 220);
        shotCard.shot = id(82);
        b.free = {shotCard, FreeCard(id(11), FreeKind::note, 500, 1200, 200, QStringLiteral("Call the crew"))};
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1300, 900});
        canvas->showBoard(b.id);
        canvas->activateWindow();
        canvas->setFocus();
        // The typing tests need the keyboard in this window. A fatal failure in SetUp keeps the
        // test body from running, so no test goes on without it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        settle();
        m.setZoom(1);
        // The camera is the middle of the view. At zoom 1 a canvas 1300 wide shows about x -100 to
        // 1200, which takes in the whole shot section (100 to 1000) but only the left edge of the
        // budget at 1100. The free cards at y 1200 lie below the view, and their items must follow
        // all the same.
        m.setCamera({550, 450});
        settle();
    }
    BoardScene& scene() const { return canvas->boardScene(); }
    ShotGridItem& grid() const { return *scene().shotGrids().grid(id(51)); }
    // Null when the grid has no tile for the shot, which the removal checks rely on.
    ShotTileItem* tile(int shot) const { return grid().tile(id(shot)); }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    // The block is found by type among the section item's children. Having none throws, since a
    // reference can't be null and the test could not go on.
    BudgetItem& budget() const {
        for (QGraphicsItem* child : scene().sectionItem(id(61))->childItems())
            if (auto* found = dynamic_cast<BudgetItem*>(child)) return *found;
        throw std::logic_error("no budget block");
    }
    // The amount cell of a cost line typed in: its editor, which has the keyboard.
    MoneyFieldItem* amountOf(int line) const {
        // The line must have a row: value() gives null for an unknown id, and that would be
        // dereferenced here. The result is null if the cell's editor is not a money field, so
        // callers check it.
        return dynamic_cast<MoneyFieldItem*>(budget().rows().value(id(line))->startEditing(QStringLiteral("amount")));
    }
    QString amountText(int line) const { return budget().rows().value(id(line))->cellText(QStringLiteral("amount")); }
    QStringList cardTexts(int n) const {
        // Pieces without text are left out, so the list holds just the words on the card's face.
        QStringList out;
        for (const FacePiece& piece : scene().cardItem(id(n))->face().pieces)
            if (!piece.text.isEmpty()) out << piece.text;
        return out;
    }
    // Read from the tiles themselves and not from the board, so it shows what the grid really laid
    // out.
    std::vector<QUuid> tileOrder() const {
        std::vector<QUuid> order;
        for (const ShotTileItem* t : grid().tiles()) order.push_back(t->shown().shot.id);
        return order;
    }
    // Belongs to the derived fixture, so it is destroyed before the members of PlanningTest.
    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace

TEST_F(SectionEditFollowTest, TypingInATileShowsTheWordsThereAndOnItsShotCardAndUndoBringsThemBack) {
    // Kept to compare with later lookups: the same address means the tile was updated and not
    // replaced.
    ShotTileItem* typed = tile(82);
    ShotTileItem* other = tile(81);
    const QPointF place = typed->pos();
    model->setActiveBox(ActiveBox{id(51), ShotGridKeys::shotKey(id(82)), true});
    settle();
    FieldEditor* editor = scene().shotGrids().editor();
    ASSERT_NE(editor, nullptr);
    // The keys go to the viewport and reach whichever scene item has the focus, so an editor that
    // lost it would miss them. They land after the words already there: "Knot" becomes "Knot
    // tight".
    QTest::keyClicks(canvas->viewport(), QStringLiteral(" tight"));
    settle();
    EXPECT_EQ(tile(82), typed) << "the tile is kept";
    EXPECT_EQ(typed->shown().shot.summary, QStringLiteral("Knot tight"));
    EXPECT_TRUE(typed->shown().typing);
    EXPECT_EQ(typed->pos(), place);
    EXPECT_EQ(tile(81), other);
    EXPECT_EQ(other->shown().shot.summary, QStringLiteral("Rope"));
    EXPECT_EQ(scene().shotGrids().editor(), editor) << "the typing goes on in the same editor";
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_TRUE(cardTexts(13).contains(QStringLiteral("Knot tight"))) << cardTexts(13).join(u'|').toStdString();
    // Every card reads the board as it is now.
    EXPECT_EQ(scene().cardItem(id(11))->context().board, model->boardHandle(id(1)));

    // Clearing the active box closes the editor, so the undo below acts on typing that has ended.
    model->setActiveBox(std::nullopt);
    settle();
    EXPECT_EQ(scene().shotGrids().editor(), nullptr);
    EXPECT_FALSE(typed->shown().typing);
    // The typing is one step.
    model->undo();
    settle();
    // The tile is looked up again here, so this check holds whether the undo keeps the tile or
    // makes a new one.
    EXPECT_EQ(tile(82)->shown().shot.summary, QStringLiteral("Knot"));
    // contains() compares whole pieces, so "Knot tight" would not pass for "Knot".
    EXPECT_TRUE(cardTexts(13).contains(QStringLiteral("Knot"))) << cardTexts(13).join(u'|').toStdString();
    EXPECT_FALSE(cardTexts(13).contains(QStringLiteral("Knot tight")));
}

TEST_F(SectionEditFollowTest, APickedTileKeepsItsOutlineThroughAnEditOfItsShot) {
    model->setPickedShot(id(81));
    settle();
    EXPECT_TRUE(tile(81)->shown().picked);
    // The edit touches the summary alone. The pick is held by the model and not by the shot, so
    // refreshing the tile from the shot must not drop it.
    model->shots().updateShot(id(81), id(1), [](Shot& s) { s.summary = QStringLiteral("Rope, coiled"); });
    settle();
    EXPECT_TRUE(tile(81)->shown().picked);
    EXPECT_EQ(tile(81)->shown().shot.summary, QStringLiteral("Rope, coiled"));
    EXPECT_FALSE(tile(82)->shown().picked);
}

TEST_F(SectionEditFollowTest, AShotAddedOrRemovedStillLaysOutTheGridAnew) {
    // Works out the layout again from the board's shot counts and the section's frame, then
    // compares it tile by tile. The ASSERTs in it leave this lambda only, not the test that calls
    // it.
    const auto placedAsTheLayoutSays = [&] {
        // One count per scene, in board order: {2, 1} at first, {3, 1} once shot 83 is added, {2}
        // when a single scene is left.
        std::vector<std::int64_t> counts;
        for (const ShotScene& s : shown().scenes) counts.push_back(std::int64_t(s.shots.size()));
        // The grid gets the frame less the title strip, and the tiles get that less the row of
        // buttons. Leaving out either would give another height than the one the grid is laid out
        // in.
        const QSizeF content = scene().sectionItem(id(51))->frame().size() - QSizeF(0, SectionItem::kStrip);
        const ShotGrid::Layout layout = ShotGrid::layout(counts, content.width(), content.height() - ShotGrid::kButtonRow);
        const std::vector<ShotTileItem*> tiles = grid().tiles();
        // Must come before the loop, which uses one index for both lists.
        ASSERT_EQ(tiles.size(), layout.tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->pos(), QPointF(layout.tiles[i].minX(), layout.tiles[i].minY())) << i;
            EXPECT_EQ(tiles[i]->shown().size, QSizeF(layout.tiles[i].w(), layout.tiles[i].h())) << i;
        }
        ASSERT_EQ(grid().headings().size(), layout.headings.size());
    };
    model->shots().addShot(followedShot(83, "Loop"), 0, id(1));
    settle();
    ASSERT_NE(tile(83), nullptr);
    // The new shot goes to the end of the first scene, ahead of shot 91 in the second, so the
    // first heading counts 3.
    EXPECT_EQ(tileOrder(), (std::vector<QUuid>{id(81), id(82), id(83), id(91)}));
    EXPECT_EQ(grid().headings().front()->shown().shots, 3u);
    placedAsTheLayoutSays();

    // Shot 82 is the one card 13 shows, so this removal has to reach the free cards as well as the
    // grid.
    model->shots().removeShot(id(82), id(1));
    settle();
    EXPECT_EQ(tile(82), nullptr);
    EXPECT_EQ(tileOrder(), (std::vector<QUuid>{id(81), id(83), id(91)}));
    placedAsTheLayoutSays();
    EXPECT_EQ(scene().cardItem(id(13)), nullptr) << "its shot card goes with it";

    // One scene left: no headings.
    model->shots().removeScene(id(90), id(1));
    settle();
    EXPECT_TRUE(grid().headings().empty());
    EXPECT_EQ(tile(91), nullptr);
    placedAsTheLayoutSays();

    // Undo brings the scene and its tile back.
    model->undo();
    settle();
    ASSERT_NE(tile(91), nullptr);
    // One undo takes back the last removal only: scene 90 returns with its heading, while shot 82
    // stays gone.
    EXPECT_EQ(grid().headings().size(), 2u);
    placedAsTheLayoutSays();
}

TEST_F(SectionEditFollowTest, AnAmountChangedInPlaceReachesItsRowAndTheTotalsAndUndoRestoresThem) {
    BudgetRowItem* van = budget().rows().value(id(71));
    BudgetRowItem* lunch = budget().rows().value(id(72));
    const QRectF frame = scene().sectionItem(id(61))->frame();
    const QString usd = QStringLiteral("USD");
    model->budgets().updateBudget(id(61), id(1), [](Budget& b) { b.lines[1].amount = 75; });
    settle();
    EXPECT_EQ(budget().rows().value(id(72)), lunch) << "the row is kept";
    EXPECT_EQ(budget().rows().value(id(71)), van);
    EXPECT_EQ(lunch->line().amount, std::optional<double>(75));
    // The expected text is made with the default locale, so the check does not depend on how the
    // machine writes money.
    EXPECT_EQ(amountText(72), Budget::money(75, usd, false, QLocale()));
    EXPECT_EQ(budget().budget().spent(), 180);
    EXPECT_EQ(budget().summary().boxes.at(1).value, Budget::money(180, usd, false, QLocale()));
    // The number of lines is the same, so the section must not change its size.
    EXPECT_EQ(scene().sectionItem(id(61))->frame(), frame);
    // The section item holds the section as stored.
    EXPECT_EQ(scene().sectionItem(id(61))->section(), shown().sections[1]);

    model->undo();
    settle();
    // Read through the pointer taken at the start: the undo, too, has to update the kept row.
    EXPECT_EQ(lunch->line().amount, std::optional<double>(50));
    EXPECT_EQ(amountText(72), Budget::money(50, usd, false, QLocale()));
    EXPECT_EQ(budget().budget().spent(), 155);
    EXPECT_EQ(scene().sectionItem(id(61))->section(), shown().sections[1]);
}

TEST_F(SectionEditFollowTest, ALineAddedOrRemovedResizesTheSection) {
    const double before = scene().sectionItem(id(61))->frame().height();
    model->budgets().addBudgetLine(id(61), id(72), id(1));
    settle();
    // Refers into the board as it stands after the addition, so it is read only up to the removal
    // below. The new line's id is made by the model and is taken from here.
    const Budget& grown = *shown().sections[1].budget;
    ASSERT_EQ(grown.lines.size(), 4u);
    EXPECT_EQ(budget().rows().size(), 4);
    EXPECT_GT(scene().sectionItem(id(61))->frame().height(), before);
    EXPECT_EQ(budget().boundingRect().height(), budgetSectionHeight(grown, false, false));
    // Rows stand in the lines' order.
    EXPECT_LT(budget().rows().value(id(72))->pos().y(), budget().rows().value(grown.lines[2].id)->pos().y());
    EXPECT_LT(budget().rows().value(grown.lines[2].id)->pos().y(), budget().rows().value(id(73))->pos().y());

    // The line comes first and the section second, the other way round from addBudgetLine.
    model->budgets().removeBudgetLine(id(71), id(61), id(1));
    settle();
    EXPECT_EQ(budget().rows().value(id(71)), nullptr);
    EXPECT_EQ(budget().rows().size(), 3);
    // 50 + 5: the added line has no amount and adds nothing.
    EXPECT_EQ(budget().budget().spent(), 55);
}

TEST_F(SectionEditFollowTest, AnAmountBeingTypedShowsItsTypedText) {
    // Typed into a cost without an amount, as a new line is.
    model->budgets().updateBudget(id(61), id(1), [](Budget& b) { b.lines[2].amount = std::nullopt; });
    // Centres the budget section, which spans x 1100 to 1800, so that the field is on screen and
    // can be found in the grabbed picture.
    model->setCamera({1450, 450});
    settle();
    MoneyFieldItem* field = amountOf(73);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    settle();
    QTest::keyClicks(canvas->viewport(), QStringLiteral("5.5"));
    settle();
    EXPECT_EQ(shown().sections[1].budget->lines[2].amount, std::optional<double>(5.5));
    // Each key changes the amount in the model, and that change comes back to the row being typed
    // in. The field must keep the typed characters and not take on the cell's money format.
    EXPECT_EQ(field->toPlainText(), QStringLiteral("5.5"));
    // The typed text is drawn where the field stands.
    const QImage seen = canvas->viewport()->grab().toImage();
    // The field's rectangle goes from scene to viewport coordinates and is cut to the picture, so
    // no pixel outside it is read. An empty result would mean the field is out of view, and the
    // count below would say nothing.
    const QRect place = canvas->mapFromScene(field->sceneBoundingRect()).boundingRect() & seen.rect();
    ASSERT_FALSE(place.isEmpty());
    int inked = 0;
    // Both ends are included, because QRect's bottom() and right() are the last row and column
    // inside it.
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (qGray(seen.pixel(x, y)) < 110) ++inked;
    // qGray runs from 0 for black to 255 for white, so only pixels darker than 110 are counted,
    // and at least five are needed.
    EXPECT_GT(inked, 4) << "the typed amount shows";
}
