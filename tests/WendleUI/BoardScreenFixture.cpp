/*
 * Shows a root view over a fresh model, switches it to one board, and hands tests that page.
 */
#include "BoardScreenFixture.h"

#include "WendleUI/Board/BoardView.h"

namespace PlanningFixture {

void BoardScreenTest::openBoardScreen(const std::vector<wendle::Board>& boards, const QUuid& open) {
    wendle::WendleModel& m = makeModel(boards);
    root = std::make_unique<wendle::WendleRootView>(m);
    showAt(*root, {1200, 760});
    m.setScreen(wendle::WendleModel::Screen::board(open));
    settle();
}

// Call only while a board is shown, since for another page the cast gives null.
wendle::BoardView& BoardScreenTest::boardView() const { return *qobject_cast<wendle::BoardView*>(root->shownPage()); }

}  // namespace PlanningFixture
