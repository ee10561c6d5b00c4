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
// The bar's help: "135% of the budget spent".
QString spentHelp(long long percent);
QString addACost();
// The row's menu.
QString addACostBelow();
QString removeReceipt();
QString deleteThisCost();
// The receipt chooser's caption.
QString chooseReceipt();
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

}  // namespace BudgetWords
}  // namespace wendle
