#pragma once
#include "PlanningFixture.h"

#include "WendleUI/RootView/WendleRootView.h"

#include <memory>
#include <vector>

namespace wendle {
class BoardView;
}

namespace PlanningFixture {

// The root view over a real model and store, offscreen at 1200 × 760, its
// board screen showing one of the boards.
class BoardScreenTest : public PlanningTest {
protected:
    void openBoardScreen(const std::vector<wendle::Board>& boards, const QUuid& open);
    wendle::BoardView& boardView() const;

    std::unique_ptr<wendle::WendleRootView> root;
};

}  // namespace PlanningFixture
