/*
 * Supplies the page's fixed English words; the budget table takes its summary titles and total
 * label from here.
 */
#include "WendleCore/Share/SharePageWords.h"

namespace wendle::SharePageWords {

QString untitledBoard() { return QStringLiteral("Untitled board"); }

QString budgetBox(BudgetBox box, bool over) {
    switch (box) {
    case BudgetBox::budget: return QStringLiteral("Budget");
    case BudgetBox::spent: return QStringLiteral("Spent");
    case BudgetBox::left: return over ? QStringLiteral("Over") : QStringLiteral("Left");
    }
    // Reached only by a value outside the named boxes.
    return {};
}

QString totalLine() { return QStringLiteral("Total"); }

}  // namespace wendle::SharePageWords
