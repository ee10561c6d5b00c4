/*
 * Puts a one-section budget board on screen in a real canvas, then lets tests compare the scene's
 * item with the budget held in the model.
 */
#include "BudgetBoardFixture.h"

#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QTest>

using namespace wendle;

namespace PlanningFixture {

void BudgetBoardTest::open(const std::optional<Budget>& budget) {
    Board b = board(1, QStringLiteral("Shoot"), LayoutKind::blank);
    BoardSection section(id(91), SectionKind::budget, QStringLiteral("Budget"));
    section.budget = budget;
    b.sections = {section};
    b.scenes.clear();
    // The old canvas was built on a reference to the earlier model, so it goes before makeModel
    // runs.
    canvas.reset();
    WendleModel& m = makeModel({b});
    m.setScreen(WendleModel::Screen::board(b.id));
    canvas = std::make_unique<BoardCanvas>(m);
    showAt(*canvas, {1200, 900});
    canvas->showBoard(b.id);
    canvas->activateWindow();
    // A failure here returns from open() only, skipping settle(); the calling test carries on
    // unless it checks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
    settle();
}

// Null when the scene holds no budget item.
BudgetItem* BudgetBoardTest::item() const {
    for (QGraphicsItem* i : canvas->boardScene().items())
        if (auto* found = dynamic_cast<BudgetItem*>(i)) return found;
    return nullptr;
}

// Call only after open() was given a budget, since dereferencing an empty optional is undefined.
const Budget& BudgetBoardTest::stored() const { return *model->boardHandle(id(1))->sections.front().budget; }

}  // namespace PlanningFixture
