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
// measure a budget section alike. A read-only block has no title row, and
// its table only the lines the client sees (`showLines`): none leaves the
// plain total line, or nothing when the spent box says it with a total set.
double budgetSectionHeight(const Budget& budget, bool readOnly = false, bool showLines = false);
// The budget's part of the client's page at a section `width`: the read-only
// block with the lines the share shows; 0 when nothing of it is shared.
double clientBudgetHeight(const Budget& budget, const std::optional<BudgetShare>& share, double width);
// How tall each row of the table is.
inline constexpr double budgetRowHeight = 34;
// Where the table's first line row starts, below the block's top.
double budgetFirstRowTop(const Budget& budget, bool readOnly);
// The table's part of that height: header, the rows shown and the total lines.
double budgetTableHeight(const Budget& budget, bool readOnly, bool showLines);
// The columns the table shows, in table order: all of them, except that a
// read-only table leaves out receipts unless the board shares them.
std::vector<BudgetColumn> shownBudgetColumns(const Budget& budget, bool readOnly,
                                             const std::optional<BudgetShare>& share);
// Each column's width by id for a table `width` wide: amount 112, tax 92 and
// receipt 76 fixed; item, group and text share what is left 2.2 : 1.2 : 1.4.
std::map<QString, double> budgetColumnWidths(const std::vector<BudgetColumn>& columns, double width);

}  // namespace wendle
