#include "WendleUI/Budget/BudgetWords.h"

#include "WendleCore/Share/SharePageWords.h"

namespace wendle::BudgetWords {

QString shareText(const std::optional<BudgetShare>& share) {
    if (!share) return QStringLiteral("Only you see this");
    if (!share->lines) return QStringLiteral("Your client sees the totals");
    return share->receipts ? QStringLiteral("Your client sees every line and receipt")
                           : QStringLiteral("Your client sees every line");
}

// The client's page says the same.
QString boxTitle(BudgetBox box, bool over) { return SharePageWords::budgetBox(box, over); }

QString setABudget() { return QStringLiteral("Set a budget"); }
QString noValue() { return QStringLiteral("\u2013"); }
QString spentHelp(long long percent) { return QStringLiteral("%1% of the budget spent").arg(percent); }
QString addACost() { return QStringLiteral("Add a cost"); }
QString addACostBelow() { return QStringLiteral("Add a Cost Below"); }
QString removeReceipt() { return QStringLiteral("Remove Receipt"); }
QString deleteThisCost() { return QStringLiteral("Delete This Cost"); }
QString chooseReceipt() {
    return QStringLiteral(
        "Choose a photo or PDF of the receipt. Veskar Wendle keeps its own copy; yours is only read.");
}
QString totalLine() { return SharePageWords::totalLine(); }
QString taxLine() { return QStringLiteral("Tax"); }

}  // namespace wendle::BudgetWords
