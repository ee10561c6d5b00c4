/*
 * Plans the pages of a budget PDF by adding up row heights against the usable height of a page.
 * Lines are split first, then the group totals continue from the room left on the last table page,
 * and finally the sheets are numbered from the resulting page counts. The group split calls the
 * line split again, so both rest on the same page breaks.
 */
#include "WendleCore/Layout/BudgetPdfPlan.h"

#include <algorithm>

namespace wendle {
namespace BudgetPdfPlan {

double closingHeight(const Budget& budget) {
    double height = kClosing;
    if (budget.showGroupTotals) {
        const auto groups = budget.groupTotals();
        if (!groups.empty()) height += kGroupsTop + kGroupRow * double(groups.size());
    }
    return height;
}

// A first page with summary boxes holds 21 lines, since 76 + 21 × 26 = 622 and another 26 would
// pass 642; a page without them holds 24.
std::vector<std::vector<BudgetLine>> tablePages(const Budget& budget) {
    std::vector<std::vector<BudgetLine>> pages;
    std::vector<BudgetLine> current;
    double y = budget.showsAnyBox() ? kSummary : 0;
    for (BudgetLine& line : budget.filledLines()) {
        if (y + kLine > kUsable && !current.empty()) {
            pages.push_back(std::move(current));
            current.clear();
            y = 0;
        }
        current.push_back(std::move(line));
        y += kLine;
    }
    // A closing taller than a page starts on one of its own and goes on over more.
    if (y + std::min(closingHeight(budget), kUsable) > kUsable && !current.empty()) {
        pages.push_back(std::move(current));
        current.clear();
    }
    // Pushed even when empty, so the closing rows have a page and callers can rely on a last page.
    pages.push_back(std::move(current));
    return pages;
}

// With lines and 70 groups, the closing gets its own page: 570 points of room hold 31 groups, and
// the next pages carry 34 and 5.
std::vector<GroupRun> groupRuns(const Budget& budget) {
    const std::size_t groups = budget.showGroupTotals ? budget.groupTotals().size() : 0;
    if (groups == 0) return {GroupRun{}};
    const auto pages = tablePages(budget);
    const double y = (pages.size() == 1 && budget.showsAnyBox() ? kSummary : 0) + kLine * double(pages.back().size());
    const double room = kUsable - y - kClosing - kGroupsTop;
    // Room is checked before the conversion because a negative value cannot become an unsigned
    // count.
    std::vector<GroupRun> runs{{0, room > 0 ? std::min(groups, std::size_t(room / kGroupRow)) : 0}};
    for (std::size_t from = runs.front().count; from < groups; from += kGroupsPerPage)
        runs.push_back({from, std::min(kGroupsPerPage, groups - from)});
    return runs;
}

std::vector<Sheet> sheets(int tables, int receipts, int groupPages) {
    std::vector<Sheet> out;
    const int of = tables + groupPages + receipts;
    for (int i = 0; i < tables; ++i) out.push_back({Sheet::Kind::table, i, i == 0, i == tables - 1, i + 1, of});
    // Run 0 sits on the last table page, so the first page of further group totals has index 1.
    for (int g = 0; g < groupPages; ++g) out.push_back({Sheet::Kind::groups, g + 1, false, false, tables + g + 1, of});
    for (int j = 0; j < receipts; ++j)
        out.push_back({Sheet::Kind::receipt, j, false, false, tables + groupPages + j + 1, of});
    return out;
}

}  // namespace BudgetPdfPlan
}  // namespace wendle
