/*
 * Gives the budget's interface and its PDF pages their wording. Most functions return a fixed
 * text; the rest choose one by share, column kind or amount, and a few take theirs from the share
 * page's words or the column's usual title.
 */
#include "WendleUI/Budget/BudgetWords.h"

#include "Common/NumberText.h"

#include <QCoreApplication>
#include <cmath>
#include "WendleCore/Share/SharePageWords.h"
#include "WendleModel/Pictures/PhotoIntake.h"

namespace wendle::BudgetWords {

// Goes from the least shared to the most: no share, totals only, then lines. Receipts are looked
// at only once lines are shared, so a share with receipts but no lines still reads as totals.
QString shareText(const std::optional<BudgetShare>& share) {
    if (!share) return QStringLiteral("Only you see this");
    if (!share->lines) return QStringLiteral("Your client sees the totals");
    return share->receipts ? QStringLiteral("Your client sees every line and receipt")
                           : QStringLiteral("Your client sees every line");
}

// The client's page says the same.
QString boxTitle(BudgetBox box, bool over) { return SharePageWords::budgetBox(box, over); }

QString setABudget() { return QStringLiteral("Set a budget"); }
// An en dash, which `BudgetSummary::of` puts in a box whose amount can't be worked out without a
// total.
QString noValue() { return QStringLiteral("\u2013"); }
// Takes a percentage, not a fraction: 134.6 gives "135% of the budget spent", where 1.346 would
// give "1%".
QString spentHelp(double percent) {
    // Adding zero turns a negative zero into zero: no "-0%".
    return QStringLiteral("%1% of the budget spent").arg(NumberText::fixed(std::round(percent) + 0.0, 0));
}
QString addACost() { return QStringLiteral("Add a cost"); }
QString addACostHelp() { return QStringLiteral("A new line for a cost"); }
QString cellHint(BudgetColumn::Kind kind) {
    if (kind == BudgetColumn::Kind::item) return QStringLiteral("What it is");
    if (kind == BudgetColumn::Kind::group) return QStringLiteral("Crew, Gear\u2026");
    // A null string, so callers can test `isEmpty()` to learn that the kind has no hint.
    return {};
}
QString addACostBelow() { return QStringLiteral("Add a Cost Below"); }
QString removeReceipt() { return QStringLiteral("Remove Receipt"); }
QString deleteThisCost() { return QStringLiteral("Delete This Cost"); }
QString chooseReceipt() {
    return QStringLiteral(
        "Choose a photo or PDF of the receipt. Veskar Wendle keeps its own copy; yours is only read.");
}
// Follows Qt's file filter form, a name and then space-separated patterns in brackets; the photo
// patterns must therefore come without brackets of their own.
QString receiptKinds() { return QStringLiteral("Photos and PDFs (%1 *.pdf)").arg(PhotoIntake::chooserPatterns()); }
QString totalLine() { return SharePageWords::totalLine(); }
QString taxLine() { return QStringLiteral("Tax"); }
QString seeTheReceipt() { return QStringLiteral("See the receipt"); }
QString addReceiptHelp() { return QStringLiteral("Add a photo or PDF of the receipt (or drop one on the line)"); }
QString viewReceipt() { return QStringLiteral("View Receipt"); }

QString customise() { return QStringLiteral("Customise"); }
QString customiseHelp() { return QStringLiteral("Choose what the budget shows, its columns and its currency"); }
QString showHeading() { return QStringLiteral("Show"); }
QString columnsHeading() { return QStringLiteral("Columns"); }
QString moneyHeading() { return QStringLiteral("Money"); }
QString summarySwitch() { return QStringLiteral("Budget, Spent and Left"); }
QString progressBar() { return QStringLiteral("Progress bar"); }
QString totalLineSwitch() { return QStringLiteral("Total line"); }
QString groupTotalsSwitch() { return QStringLiteral("Totals for each group"); }
// Passes false for `over`, so the name of a box in the customise panel stays the same however much
// is spent.
QString boxName(BudgetBox box) { return boxTitle(box, false); }
QString moveLeft() { return QStringLiteral("Move left"); }
QString moveRight() { return QStringLiteral("Move right"); }
QString takeColumnOff() { return QStringLiteral("Take this column off"); }
QString alwaysHas(const QString& usualTitle) { return QStringLiteral("A budget always has %1").arg(usualTitle); }
QString addAColumn() { return QStringLiteral("Add a column"); }
QString addTitle(BudgetColumn::Kind kind) {
    // A text column gets a wording of its own here; the other kinds use their usual title.
    return kind == BudgetColumn::Kind::text ? QStringLiteral("Your own column") : BudgetColumn::usualTitle(kind);
}
QString currency() { return QStringLiteral("Currency"); }
QString amounts() { return QStringLiteral("Amounts"); }
QString thisComputers(const QString& code) { return QStringLiteral("This computer's (%1)").arg(code); }

QString receipt() { return QStringLiteral("Receipt"); }
QString done() { return QStringLiteral("Done"); }

namespace {
const QString kPdfJoin = QStringLiteral(" \u00B7 ");
// Puts the dot between the parts only when both have text, so a missing one leaves no stray
// separator at either end.
QString joinedPdfParts(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + kPdfJoin + second;
}
}  // namespace

// An empty client name leaves "Budget" alone.
QString pdfSubtitle(const QString& client) { return joinedPdfParts(client, QStringLiteral("Budget")); }
QString pdfSpent(const QString& money) { return money + QStringLiteral(" spent"); }
QString receiptHeading() { return QStringLiteral("Receipt"); }
QString receiptCaption(const QString& item, const QString& money) {
    // An item without a name is captioned with the heading instead: an empty item and "$12" give
    // "Receipt · $12". Empty money leaves just the name.
    return joinedPdfParts(item.isEmpty() ? receiptHeading() : item, money);
}
QString pageOf(int page, int of) {
    // Looked up for translation under "BudgetPdf"; with no translation installed the English text
    // comes back. Both numbers go into one `arg` call, and a translation may put %2 before %1.
    return QCoreApplication::translate("BudgetPdf", "%1 of %2").arg(QString::number(page), QString::number(of));
}

}  // namespace wendle::BudgetWords
