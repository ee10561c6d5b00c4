#pragma once
#include "WendleModel/Budgets/BudgetPrint.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace wendle {

// The budget's PDF: its gathered table pages and receipt pictures painted as
// numbered A4 pages into one file. The budgets' page painter, which the root
// view installs.
namespace BudgetPaper {

// Any thread. None when the file cannot be written; once `stopped` says so,
// the pages left are not painted and none is given.
std::optional<QByteArray> budgetPages(const BudgetPrint& print, const std::function<bool()>& stopped);

}  // namespace BudgetPaper
}  // namespace wendle
