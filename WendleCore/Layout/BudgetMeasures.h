#pragma once
#include "WendleCore/Production/Budget.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace wendle {

// How much room a budget table takes.

// The height the budget's block needs on the board, below the section's title
// strip: its title row, summary boxes, spending bar, table and group totals,
// 12 apart, with 32 of margins. The editable board and the client's page
// measure a budget section alike.
double budgetSectionHeight(const Budget& budget);
// The columns the table shows, in table order: all of them, except that a
// read-only table leaves out receipts unless the board shares them.
std::vector<BudgetColumn> shownBudgetColumns(const Budget& budget, bool readOnly,
                                             const std::optional<BudgetShare>& share);
// Each column's width by id for a table `width` wide: amount 112, tax 92 and
// receipt 76 fixed; item, group and text share what is left 2.2 : 1.2 : 1.4.
std::map<QString, double> budgetColumnWidths(const std::vector<BudgetColumn>& columns, double width);

}  // namespace wendle
