#pragma once
#include "WendleCore/Production/Budget.h"

#include <QString>
#include <optional>

namespace wendle {

// Every sentence of the budget section on the board.
namespace BudgetWords {

// What the client sees of the budget, by the board's share (none: nothing).
QString shareText(const std::optional<BudgetShare>& share);
// The summary boxes' titles; "Over" in place of "Left" once spent passes the total.
QString boxTitle(BudgetBox box, bool over);
// The editable total's prompt, and the value of a box with nothing to show.
QString setABudget();
QString noValue();
// The bar's help: "135% of the budget spent", the whole percent written out
// however large it is.
QString spentHelp(double percent);
QString addACost();
QString addACostHelp();
// What an empty cell of the kind says it takes; none for a kind that says nothing.
QString cellHint(BudgetColumn::Kind kind);
// The row's menu.
QString addACostBelow();
QString removeReceipt();
QString deleteThisCost();
// The receipt chooser's caption, and the kinds of file it offers.
QString chooseReceipt();
QString receiptKinds();
// The total lines below the table.
QString totalLine();
QString taxLine();
// The budget's PDF pages: the heading's subtitle ("Client · Budget", or
// "Budget"), the spent total at its right, a receipt page's heading and
// caption ("Lunch · $12", "Receipt"), and the page number ("2 of 5").
QString pdfSubtitle(const QString& client);
QString pdfSpent(const QString& money);
QString receiptHeading();
QString receiptCaption(const QString& item, const QString& money);
QString pageOf(int page, int of);
// The receipt's thumbnail help and the row menu's entry that open it.
QString seeTheReceipt();
QString addReceiptHelp();
QString viewReceipt();

// ---- The customise panel ----
QString customise();
QString customiseHelp();
// The panel's headings, as written (shown in capitals).
QString showHeading();
QString columnsHeading();
QString moneyHeading();
QString summarySwitch();
QString progressBar();
QString totalLineSwitch();
QString groupTotalsSwitch();
// The checkbox and the total row's label of a summary box.
QString boxName(BudgetBox box);
QString moveLeft();
QString moveRight();
QString takeColumnOff();
// The take-off button's help for an item or amount column.
QString alwaysHas(const QString& usualTitle);
QString addAColumn();
// The add menu's entry for a kind.
QString addTitle(BudgetColumn::Kind kind);
QString currency();
QString amounts();
// The currency choice that stores none.
QString thisComputers(const QString& code);

// ---- The receipt viewer ----
QString receipt();
QString done();

}  // namespace BudgetWords
}  // namespace wendle
