#include "WendleUI/Budget/BudgetWords.h"

#include <QCoreApplication>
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

namespace {
const QString kPdfJoin = QStringLiteral(" \u00B7 ");
QString joinedPdfParts(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + kPdfJoin + second;
}
}  // namespace

QString pdfSubtitle(const QString& client) { return joinedPdfParts(client, QStringLiteral("Budget")); }
QString pdfSpent(const QString& money) { return money + QStringLiteral(" spent"); }
QString receiptHeading() { return QStringLiteral("Receipt"); }
QString receiptCaption(const QString& item, const QString& money) {
    return joinedPdfParts(item.isEmpty() ? receiptHeading() : item, money);
}
QString pageOf(int page, int of) {
    return QCoreApplication::translate("BudgetPdf", "%1 of %2").arg(QString::number(page), QString::number(of));
}

}  // namespace wendle::BudgetWords
