/*
 * Turns a budget into the values its summary section draws. Whether spending has passed the total
 * is settled first, because the box titles, the red marks and the bar all depend on it.
 */
#include "WendleUI/Budget/BudgetSummary.h"

#include "WendleUI/Budget/BudgetWords.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace wendle {

BudgetSummary BudgetSummary::of(const Budget& budget, bool readOnly, const QLocale& locale) {
    BudgetSummary out;
    const double spent = budget.spent();
    out.over = budget.total && spent > *budget.total;
    for (BudgetBox box : allBudgetBoxes) {
        if (!budget.shows(box)) continue;
        Box shown{box, BudgetWords::boxTitle(box, out.over).toUpper(), {}, false};
        switch (box) {
        case BudgetBox::budget:
            // Without a total, a read-only view gets the dash and an editable one a null string.
            shown.value = budget.total ? budget.money(*budget.total, locale)
                                       : (readOnly ? BudgetWords::noValue() : QString());
            break;
        case BudgetBox::spent: shown.value = budget.money(spent, locale); break;
        case BudgetBox::left:
            // The difference loses its sign, so spending 135 of 100 shows 35, with the title and
            // the red telling which side it is on.
            shown.value = budget.total ? budget.money(std::abs(*budget.total - spent), locale) : BudgetWords::noValue();
            shown.red = out.over;
            break;
        }
        out.boxes.push_back(shown);
    }
    if (budget.showBar && budget.total && *budget.total > 0) {
        // The total is above zero here, so the division holds. Spending 135 of 100 fills the bar
        // to 1.0, while its help still says 135%.
        const double share = spent / *budget.total;
        out.bar = Bar{std::clamp(share, 0.0, 1.0), out.over,
                      BudgetWords::spentHelp(share * 100)};
    }
    if (budget.showGroupTotals) {
        QStringList groups;
        for (const auto& [name, amount] : budget.groupTotals()) groups << name + u' ' + budget.money(amount, locale);
        out.groupTotals = groups.join(QStringLiteral("   \u00B7   "));
    }
    return out;
}

}  // namespace wendle
