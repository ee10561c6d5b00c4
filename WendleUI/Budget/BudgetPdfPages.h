#pragma once
#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleModel/Budgets/BudgetPrint.h"

#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace wendle {

// The budget's A4 pages, painted with a painter on any device, on any thread:
// they read only the gathered print, never the model or a widget. Each page
// is 595 × 842 points from the painter's origin, white, 40 points of padding,
// in the light planning colours; one point is one unit of the device (a PDF
// at 72 dpi, or a picture made for it by `pagePicture`).
namespace BudgetPdfPages {

// A table page: the heading with the spent total, the summary boxes on the
// first page, the printed columns' heading row and the lines, and on the
// last page the total row and the group totals (the run given, else all of
// them); the foot at the bottom.
void budgetSheet(QPainter& painter, const BudgetPrint& print, const std::vector<BudgetLine>& lines, bool first,
                 bool last, int page, int of, std::optional<BudgetPdfPlan::GroupRun> groups = std::nullopt);
// A page of the group totals going on after the last table page: the
// heading, the run of totals, the foot.
void groupsSheet(QPainter& painter, const BudgetPrint& print, BudgetPdfPlan::GroupRun groups, int page, int of);
// A receipt page: the heading, the caption of the line, the picture fitted
// below it, the foot.
void receiptSheet(QPainter& painter, const BudgetPrint& print, const BudgetPrint::Receipt& receipt, int page, int of);
// The heading both pages share, at the top of the page's padded `content`:
// the board's title and subtitle, `right` at the end, the rule below. Gives
// the height it took.
double budgetPDFHeader(QPainter& painter, const Board& board, const QString& right, const QRectF& content);
// The foot at the bottom of `content`: the studio's mark and the page number.
void budgetPDFFooter(QPainter& painter, const BudgetPrint& print, int page, int of, const QRectF& content);

// The columns the pages print: the budget's, receipts left out.
std::vector<BudgetColumn> printedColumns(const Budget& budget);
// A white picture of one page, `scale` pixels a point, its fonts measured at
// 72 dpi: paint on it after scaling the painter by `scale`.
QImage pagePicture(int scale = 1);

}  // namespace BudgetPdfPages
}  // namespace wendle
