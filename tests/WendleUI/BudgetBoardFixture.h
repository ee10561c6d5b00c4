#pragma once
#include "PlanningFixture.h"

#include "WendleCore/Production/Budget.h"

#include <memory>
#include <optional>

namespace wendle {
class BoardCanvas;
class BudgetItem;
}  // namespace wendle

namespace PlanningFixture {

// Board 1 of a real model and store with one budget section (91) holding the
// budget given (none: a section never given one, as an older file holds it),
// on a canvas in an active offscreen window.
class BudgetBoardTest : public PlanningTest {
protected:
    void open(const std::optional<wendle::Budget>& budget);
    // The section's budget block on the canvas; none when it has none.
    wendle::BudgetItem* item() const;
    // The budget as the model keeps it.
    const wendle::Budget& stored() const;

    std::unique_ptr<wendle::BoardCanvas> canvas;
};

}  // namespace PlanningFixture
