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
    std::vector<PdfPages::Page> pages;
    for (const BudgetPdfPlan::Sheet& sheet : BudgetPdfPlan::sheets(tables, int(print.receipts.size()))) {
        pages.push_back([&print, &stopped, sheet](QPainter& painter) {
            if (stopped && stopped()) return;
            if (sheet.kind == BudgetPdfPlan::Sheet::Kind::table)
                BudgetPdfPages::budgetSheet(painter, print, print.tables[std::size_t(sheet.index)], sheet.first,
                                            sheet.last, sheet.page, sheet.of);
            else {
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
