/*
 * Adds up fixed row heights to size a budget block, and shares a table's width among its columns.
 * The section height takes its table part from the table measure, while the offset of the first
 * line row is summed separately under the same conditions, so a change to a row's height or
 * condition belongs in both. The client's height is the read-only case of the section height.
 */
#include "WendleCore/Layout/BudgetMeasures.h"

#include <algorithm>

namespace wendle {

namespace {

constexpr double rowHeight = budgetRowHeight;
constexpr double blockPadding = 16;
constexpr double blockGap = 12;
constexpr double tableHeader = 26;

// Nothing means the column is flexible and takes its width from its weight instead.
std::optional<double> fixedWidth(BudgetColumn::Kind kind) {
    switch (kind) {
    case BudgetColumn::Kind::amount: return 112;
    case BudgetColumn::Kind::tax: return 92;
    case BudgetColumn::Kind::receipt: return 76;
    case BudgetColumn::Kind::item:
    case BudgetColumn::Kind::group:
    case BudgetColumn::Kind::text: return std::nullopt;
    }
    return std::nullopt;
}

// Fixed kinds weigh 0, so they take no part of the width left over.
double weight(BudgetColumn::Kind kind) {
    switch (kind) {
    case BudgetColumn::Kind::item: return 2.2;
    case BudgetColumn::Kind::group: return 1.2;
    case BudgetColumn::Kind::text: return 1.4;
    case BudgetColumn::Kind::amount:
    case BudgetColumn::Kind::tax:
    case BudgetColumn::Kind::receipt: return 0;
    }
    return 0;
}

}  // namespace

// An editable table counts every line, even an unfilled one, plus a header of 26 and one extra
// row. Three lines with the total line shown give 102 + 26 + 34 + 34 = 196.
double budgetTableHeight(const Budget& budget, bool readOnly, bool showLines) {
    if (!readOnly)
        return rowHeight * static_cast<double>(budget.lines.size()) + 26 + rowHeight +
               (budget.showTotalLine ? rowHeight : 0);
    const std::size_t shown = showLines ? budget.filledLines().size() : 0;
    if (shown > 0) return rowHeight * static_cast<double>(shown) + 26 + (budget.showTotalLine ? rowHeight : 0);
    // No line for the client: the spent box says it all, else the plain total line.
    return budget.shows(BudgetBox::spent) && budget.total ? 0 : rowHeight;
}

// Collects the heights of the rows present, so that gaps are counted only between them. Title row,
// boxes, bar and a table of 196 make 304, plus three gaps of 12 and margins of 32: 372.
double budgetSectionHeight(const Budget& budget, bool readOnly, bool showLines) {
    std::vector<double> rows;
    if (!readOnly) rows.push_back(30);
    if (budget.showsAnyBox()) rows.push_back(70);
    if (budget.showBar && budget.total && *budget.total > 0) rows.push_back(8);
    // A table of height 0 is left out altogether, or it would still cost a gap.
    if (const double table = budgetTableHeight(budget, readOnly, showLines); table > 0) rows.push_back(table);
    if (budget.showGroupTotals && !budget.groupTotals().empty()) rows.push_back(44);
    double height = 0;
    for (double h : rows) height += h;
    // The count is unsigned: without the lower limit of 1, an empty list would wrap round to a
    // huge number of gaps.
    return height + 12 * static_cast<double>(std::max<std::size_t>(rows.size(), 1) - 1) + 32;
}

// With title row, boxes and bar, the first line starts at 16 + 42 + 82 + 20 + 26 = 186.
double budgetFirstRowTop(const Budget& budget, bool readOnly) {
    double y = blockPadding;
    if (!readOnly) y += 30 + blockGap;
    if (budget.showsAnyBox()) y += 70 + blockGap;
    if (budget.showBar && budget.total && *budget.total > 0) y += 8 + blockGap;
    return y + tableHeader;
}

double clientBudgetHeight(const Budget& budget, const std::optional<BudgetShare>& share,
                          [[maybe_unused]] double width) {
    // The block's rows are of fixed heights, so the width changes nothing.
    return share ? budgetSectionHeight(budget, true, share->lines) : 0;
}

std::vector<BudgetColumn> shownBudgetColumns(const Budget& budget, bool readOnly,
                                             const std::optional<BudgetShare>& share) {
    if (!readOnly) return budget.columns;
    const bool receipts = share && share->receipts;
    std::vector<BudgetColumn> out;
    for (const BudgetColumn& c : budget.columns)
        if (c.kind != BudgetColumn::Kind::receipt || receipts) out.push_back(c);
    return out;
}

// For a width of 472 with item, text and amount columns, 112 is fixed and 360 is left, giving item
// 220 and text 140. When the fixed columns alone exceed the width, they keep their size and the
// flexible ones get 0.
std::map<QString, double> budgetColumnWidths(const std::vector<BudgetColumn>& columns, double width) {
    double fixed = 0, weights = 0;
    for (const BudgetColumn& c : columns) {
        fixed += fixedWidth(c.kind).value_or(0);
        weights += weight(c.kind);
    }
    const double left = std::max(width - fixed, 0.0);
    std::map<QString, double> out;
    for (const BudgetColumn& c : columns)
        out[c.id] = fixedWidth(c.kind).value_or(weights > 0 ? weight(c.kind) * left / weights : 0);
    return out;
}

}  // namespace wendle
