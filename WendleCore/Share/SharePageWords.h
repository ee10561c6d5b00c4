#pragma once
#include "WendleCore/Production/Budget.h"

#include <QString>

namespace wendle::SharePageWords {

// The texts a client's page shows that the board does not hold.
QString untitledBoard();
// The title of a budget summary box; `over`: spent beyond the budget.
QString budgetBox(BudgetBox box, bool over);
QString totalLine();

}  // namespace wendle::SharePageWords
