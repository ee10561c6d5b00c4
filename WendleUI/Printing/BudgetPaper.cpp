/*
 * Lays a gathered budget out as a list of page painters and has them run into one PDF. The plan
 * fixes the order and numbering of table, group and receipt sheets; nothing is painted until
 * renderPDF calls the painters one by one. The stop check runs before each page and once more at
 * the end, so a half-painted file is not returned.
 */
#include "WendleUI/Printing/BudgetPaper.h"

#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleUI/Budget/BudgetPdfPages.h"
#include "WendleUI/Printing/PdfPages.h"

#include <cstddef>

namespace wendle {
namespace BudgetPaper {

std::optional<QByteArray> budgetPages(const BudgetPrint& print, const std::function<bool()>& stopped) {
    if (!print.board || print.tables.empty()) return std::nullopt;
    const int tables = int(print.tables.size());
    const std::vector<BudgetPdfPlan::GroupRun> groups = BudgetPdfPlan::groupRuns(print.budget);
    std::vector<PdfPages::Page> pages;
    for (const BudgetPdfPlan::Sheet& sheet :
         BudgetPdfPlan::sheets(tables, int(print.receipts.size()), int(groups.size()) - 1)) {
        // The sheet is copied because the loop's variable is gone when the painter runs; the
        // references hold because renderPDF runs within this call.
        pages.push_back([&print, &stopped, &groups, sheet](QPainter& painter) {
            if (stopped && stopped()) return;
            if (sheet.kind == BudgetPdfPlan::Sheet::Kind::table)
                BudgetPdfPages::budgetSheet(painter, print, print.tables[std::size_t(sheet.index)], sheet.first,
                                            sheet.last, sheet.page, sheet.of, groups.front());
            else if (sheet.kind == BudgetPdfPlan::Sheet::Kind::groups)
                BudgetPdfPages::groupsSheet(painter, print, groups[std::size_t(sheet.index)], sheet.page, sheet.of);
            else {
                // Called right before its receipt is painted and after the stop check, so a
                // stopped run waits for no further receipts.
                if (print.awaitReceipt) print.awaitReceipt(std::size_t(sheet.index));
                BudgetPdfPages::receiptSheet(painter, print, print.receipts[std::size_t(sheet.index)], sheet.page,
                                             sheet.of);
            }
        });
    }
    std::optional<QByteArray> pdf = PdfPages::renderPDF(pages, BudgetPdfPlan::kPageWidth, BudgetPdfPlan::kPageHeight);
    if (stopped && stopped()) return std::nullopt;
    return pdf;
}

}  // namespace BudgetPaper
}  // namespace wendle
