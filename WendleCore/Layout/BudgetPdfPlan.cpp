#include "WendleCore/Layout/BudgetPdfPlan.h"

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
    if (y + closingHeight(budget) > kUsable && !current.empty()) {
        pages.push_back(std::move(current));
        current.clear();
    }
    pages.push_back(std::move(current));
    return pages;
}

std::vector<Sheet> sheets(int tables, int receipts) {
    std::vector<Sheet> out;
    const int of = tables + receipts;
    for (int i = 0; i < tables; ++i) out.push_back({Sheet::Kind::table, i, i == 0, i == tables - 1, i + 1, of});
    for (int j = 0; j < receipts; ++j) out.push_back({Sheet::Kind::receipt, j, false, false, tables + j + 1, of});
    return out;
}

}  // namespace BudgetPdfPlan
}  // namespace wendle
