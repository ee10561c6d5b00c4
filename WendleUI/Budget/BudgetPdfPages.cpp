/*
 * Paints the finished pages of a budget print: table pages, further group totals and receipts. The
 * three sheet functions take one path: save the painter, lay white paper, draw the heading, put
 * the page's own part below the height the heading returns, draw the foot and restore the painter.
 * The row and text helpers use whatever font and pen the painter holds, so a caller sets both
 * first. Nothing here breaks pages: the lines and group runs handed in must already fit.
 */
#include "WendleUI/Budget/BudgetPdfPages.h"

#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/Budget/BudgetSummary.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PaperInk.h"
#include "WendleUI/Small/StudioMark.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <numeric>

namespace wendle {
namespace BudgetPdfPages {

namespace {

constexpr double kSheetPadding = BudgetPdfPlan::kPagePadding;
constexpr double kHeadingRow = 56;
constexpr double kHeadingRule = 1.5;
constexpr double kBelowHeading = 12;
constexpr double kFootRow = 24;
constexpr double kCellPadding = 4;
constexpr double kUnmeasuredCell = 60;
constexpr double kGroupRowWidth = 240;

// Measured for the painter's own device, since a point size gives other widths at another
// resolution. The result doesn't follow the painter: take it anew after a change of font.
QFontMetricsF sheetMetrics(const QPainter& painter) { return QFontMetricsF(painter.font(), painter.device()); }

// One line of text in `box`, cut short with an ellipsis when it is too long.
void sheetText(QPainter& painter, const QRectF& box, QString text, Qt::Alignment align) {
    // A line break in the text becomes a space, as the boxes are one line high.
    text.replace(u'\n', u' ');
    const QString shown = sheetMetrics(painter).elidedText(text, Qt::ElideRight, std::max(0.0, box.width()));
    painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

// An amount on one line in `box`, whole: when it is too wide for the box at
// the painter's size, in a smaller size that fits (cut short, a figure would
// read as another amount).
void sheetMoney(QPainter& painter, const QRectF& box, const QString& text, Qt::Alignment align) {
    painter.save();
    QFont font = painter.font();
    double wide = sheetMetrics(painter).horizontalAdvance(text);
    // Shrinks by the ratio of box to text and 2% more, then measures again because glyph widths
    // don't scale evenly: text 120 wide in a box of 60 goes from 10.5 points to about 5.1. It ends
    // at 1 point, and a box without width skips it, as no size would fit.
    while (wide > box.width() && box.width() > 0 && font.pointSizeF() > 1) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * box.width() / wide * 0.98));
        painter.setFont(font);
        wide = sheetMetrics(painter).horizontalAdvance(text);
    }
    sheetText(painter, box, text, align);
    painter.restore();
}

QRectF sheetContent() {
    // On 595 × 842 paper with 40 of padding this is 515 × 762, starting at (40, 40).
    return QRectF(kSheetPadding, kSheetPadding, BudgetPdfPlan::kPageWidth - 2 * kSheetPadding,
                  BudgetPdfPlan::kPageHeight - 2 * kSheetPadding);
}

// White paper and the painter's usual hints.
QRectF startedSheet(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Has to come before any other drawing: it covers the whole page, padding included.
    painter.fillRect(QRectF(0, 0, BudgetPdfPlan::kPageWidth, BudgetPdfPlan::kPageHeight), Qt::white);
    return sheetContent();
}

// The summary boxes in one row, 64 high and 10 apart; gives the height taken with the gap below.
double sheetSummary(QPainter& painter, const BudgetPrint& print, double top, double width) {
    const BudgetSummary summary = BudgetSummary::of(print.budget, true, print.locale);
    // No height taken, so the table starts right below the heading.
    if (summary.boxes.empty()) return 0;
    constexpr double boxHeight = 64, gap = 10, inset = 10;
    const double count = double(summary.boxes.size());
    // There is one gap fewer than there are boxes: four boxes across 515 are (515 - 30) / 4 =
    // 121.25 wide.
    const double boxWidth = (width - gap * (count - 1)) / count;
    const QFont label = PaperInk::font(8.5, QFont::DemiBold, 0.4);
    const QFont value = PaperInk::font(17, QFont::DemiBold);
    const double labelHeight = QFontMetricsF(label, painter.device()).height();
    const double valueHeight = QFontMetricsF(value, painter.device()).height();
    // Centres label, 3 of space and value as one stack: heights of 11 and 21 make 35, so the label
    // starts 14.5 below the box's top.
    const double stackTop = top + (boxHeight - (labelHeight + 3 + valueHeight)) / 2;
    double x = kSheetPadding;
    for (const BudgetSummary::Box& box : summary.boxes) {
        painter.fillRect(QRectF(x, top, boxWidth, boxHeight), PaperInk::well());
        const double inner = boxWidth - 2 * inset;
        painter.setFont(label);
        painter.setPen(PaperInk::soft());
        sheetText(painter, QRectF(x + inset, stackTop, inner, labelHeight), box.title, Qt::AlignLeft);
        painter.setFont(value);
        painter.setPen(PaperInk::ink());
        sheetMoney(painter, QRectF(x + inset, stackTop + labelHeight + 3, inner, valueHeight), box.value, Qt::AlignLeft);
        x += boxWidth + gap;
    }
    // This is the page plan's constant, not a sum of the sizes above; a change to the box height
    // or gap has to agree with it.
    return BudgetPdfPlan::kSummary;
}

// One table row: a cell per printed column, each its column's width, money to
// the trailing edge (its amounts whole unless it is the heading row).
void sheetRow(QPainter& painter, const std::vector<BudgetColumn>& columns, const std::map<QString, double>& widths,
              double top, const std::function<QString(const BudgetColumn&, std::size_t)>& cell, bool heading = false) {
    double x = kSheetPadding;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto found = widths.find(columns[i].id);
        const double w = found == widths.end() ? kUnmeasuredCell : found->second;
        // 4 stay free on both sides, so a column of 60 leaves 52 for its text.
        const QRectF box(x + kCellPadding, top, w - 2 * kCellPadding, BudgetPdfPlan::kLine);
        if (!BudgetColumn::isMoney(columns[i].kind)) sheetText(painter, box, cell(columns[i], i), Qt::AlignLeft);
        else if (heading) sheetText(painter, box, cell(columns[i], i), Qt::AlignRight);
        else sheetMoney(painter, box, cell(columns[i], i), Qt::AlignRight);
        x += w;
    }
}

// Adds up the widths as sheetRow steps through them, with the same 60 for a column missing from
// the map. If the two differed, the rules would end short of the last cell or past it.
double rowWidthOf(const std::vector<BudgetColumn>& columns, const std::map<QString, double>& widths) {
    return std::accumulate(columns.begin(), columns.end(), 0.0, [&](double sum, const BudgetColumn& c) {
        const auto found = widths.find(c.id);
        return sum + (found == widths.end() ? kUnmeasuredCell : found->second);
    });
}

// An amount or tax that isn't filled in gives an empty cell, while a stored zero is printed as a
// figure.
QString lineCell(const BudgetPrint& print, const BudgetLine& line, const BudgetColumn& column) {
    switch (column.kind) {
    case BudgetColumn::Kind::amount: return line.amount ? print.money(*line.amount) : QString();
    case BudgetColumn::Kind::tax: return line.tax ? print.money(*line.tax) : QString();
    default: return line.value(column);
    }
}

// A run of the group totals from `top`, 240 wide; gives the height taken.
double sheetGroupTotals(QPainter& painter, const BudgetPrint& print, double top, BudgetPdfPlan::GroupRun run) {
    const auto groups = print.budget.groupTotals();
    // A run that is empty or starts past the last group draws nothing and takes no height.
    if (!print.budget.showGroupTotals || run.from >= groups.size() || run.count == 0) return 0;
    painter.setFont(PaperInk::font(10.5, QFont::Normal));
    painter.setPen(PaperInk::soft());
    const double rowHeight = sheetMetrics(painter).height();
    double y = top + 16;
    // A run longer than what is left is cut: from 3 with a count of 5, six groups give 3, 4 and 5.
    const std::size_t end = std::min(groups.size(), run.from + run.count);
    for (std::size_t i = run.from; i < end; ++i) {
        const auto& [name, amount] = groups[i];
        const QString money = print.money(amount);
        const double moneyWidth = sheetMetrics(painter).horizontalAdvance(money);
        // The name gives way to the amount: beside one 70 wide it has 240 - 70 - 8 = 162, and is
        // shortened to that.
        sheetText(painter, QRectF(kSheetPadding, y, kGroupRowWidth - moneyWidth - 8, rowHeight), name, Qt::AlignLeft);
        sheetText(painter, QRectF(kSheetPadding, y, kGroupRowWidth, rowHeight), money, Qt::AlignRight);
        y += rowHeight + 4;
    }
    // Takes off the 4 added after the last row: three rows 13 high give 16 + 3 × 17 - 4 = 63.
    return y - 4 - top;
}

// The heading row, the lines and, on the last page, the total row and group totals.
void sheetTable(QPainter& painter, const BudgetPrint& print, const std::vector<BudgetLine>& lines, bool last,
                BudgetPdfPlan::GroupRun groups, double top, double width) {
    const std::vector<BudgetColumn> columns = printedColumns(print.budget);
    // Worked out from the columns and the page's width, not from the lines, so the columns stand
    // in the same places on all table pages.
    const std::map<QString, double> widths = budgetColumnWidths(columns, width);
    const double rowWidth = rowWidthOf(columns, widths);
    double y = top;
    painter.setFont(PaperInk::font(8.5, QFont::DemiBold));
    painter.setPen(PaperInk::soft());
    sheetRow(painter, columns, widths, y, [](const BudgetColumn& c, std::size_t) { return c.title.toUpper(); }, true);
    // The rule lies within the row's lowest point and adds no height.
    painter.fillRect(QRectF(kSheetPadding, y + BudgetPdfPlan::kLine - 1, rowWidth, 1), PaperInk::ink());
    y += BudgetPdfPlan::kLine;
    painter.setFont(PaperInk::font(10.5, QFont::Normal));
    for (const BudgetLine& line : lines) {
        painter.setPen(PaperInk::ink());
        sheetRow(painter, columns, widths, y,
                 [&](const BudgetColumn& c, std::size_t) { return lineCell(print, line, c); });
        painter.fillRect(QRectF(kSheetPadding, y + BudgetPdfPlan::kLine - 0.5, rowWidth, 0.5), PaperInk::rule());
        y += BudgetPdfPlan::kLine;
    }
    // On earlier pages the table ends here and `groups` goes unread.
    if (!last) return;
    painter.setFont(PaperInk::font(10.5, QFont::DemiBold));
    painter.setPen(PaperInk::ink());
    // The kind is asked before the index, so a tax or amount column in first place shows its sum
    // and not the words. Both sums cover the whole budget, not just this page's lines.
    sheetRow(painter, columns, widths, y, [&](const BudgetColumn& c, std::size_t i) {
        if (c.kind == BudgetColumn::Kind::tax) return print.money(print.budget.tax());
        if (c.kind == BudgetColumn::Kind::amount) return print.money(print.budget.spent());
        return i == 0 ? BudgetWords::totalLine() : QString();
    });
    painter.fillRect(QRectF(kSheetPadding, y, rowWidth, 1), PaperInk::ink());
    y += BudgetPdfPlan::kLine;
    sheetGroupTotals(painter, print, y, groups);
}

}  // namespace

std::vector<BudgetColumn> printedColumns(const Budget& budget) {
    std::vector<BudgetColumn> columns;
    // The columns left keep the budget's order, which is also the order they are printed in.
    std::copy_if(budget.columns.begin(), budget.columns.end(), std::back_inserter(columns),
                 [](const BudgetColumn& c) { return c.kind != BudgetColumn::Kind::receipt; });
    return columns;
}

QImage pagePicture(int scale) {
    QImage picture(int(BudgetPdfPlan::kPageWidth) * scale, int(BudgetPdfPlan::kPageHeight) * scale,
                   QImage::Format_RGB32);
    // 72 dots an inch are 2834.6 a metre, rounded to 2835. It stays the same at any `scale`: the
    // scaled painter already enlarges the text, and a higher figure here would enlarge it twice.
    const int dotsPerMetre = qRound(72 / 0.0254);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    // A new QImage starts with undefined pixels.
    picture.fill(Qt::white);
    return picture;
}

double budgetPDFHeader(QPainter& painter, const Board& board, const QString& right, const QRectF& content) {
    const QFont title = PaperInk::font(22, QFont::ExtraBold, -0.6);
    const QFont small = PaperInk::font(11, QFont::Normal);
    const QFontMetricsF titleMetrics(title, painter.device());
    const QFontMetricsF smallMetrics(small, painter.device());
    // The heading is laid out upwards from here, subtitle first and the title 2 above it, so other
    // font sizes move the title and not the rule.
    const double bottom = content.top() + kHeadingRow;
    const double rightWidth = smallMetrics.horizontalAdvance(right);
    // The text on the right is measured first and kept whole; title and subtitle share the width
    // left and are shortened to it. Beside 115 of text, 515 leaves 392.
    const double leftWidth = std::max(0.0, content.width() - rightWidth - 8);
    const QRectF subtitle(content.left(), bottom - smallMetrics.height(), leftWidth, smallMetrics.height());
    painter.setFont(title);
    painter.setPen(PaperInk::ink());
    sheetText(painter,
              QRectF(content.left(), subtitle.top() - 2 - titleMetrics.height(), leftWidth, titleMetrics.height()),
              board.title.isEmpty() ? WendleWords::untitledBoard() : board.title, Qt::AlignLeft);
    painter.setFont(small);
    painter.setPen(PaperInk::soft());
    sheetText(painter, subtitle, BudgetWords::pdfSubtitle(board.client), Qt::AlignLeft);
    // On the subtitle's baseline.
    painter.drawText(QPointF(content.right() - rightWidth, bottom - smallMetrics.descent()), right);
    painter.fillRect(QRectF(content.left(), bottom, content.width(), kHeadingRule), PaperInk::ink());
    // 56 + 1.5 + 12 = 69.5 whatever the texts are, so the part below starts at one height on all
    // pages.
    return kHeadingRow + kHeadingRule + kBelowHeading;
}

void budgetPDFFooter(QPainter& painter, const BudgetPrint& print, int page, int of, const QRectF& content) {
    StudioMark::Style mark{12, PaperInk::font(9, QFont::Normal), 0, Planning::inkFaint(), QString()};
    painter.setFont(PaperInk::font(9, QFont::Normal));
    const QFontMetricsF metrics = sheetMetrics(painter);
    // The taller of mark and text sets the row's height and stands on the bottom edge of
    // `content`; the other is centred beside it.
    const double rowHeight = std::max(mark.height, metrics.height());
    const double middle = content.bottom() - rowHeight / 2;
    const QString number = BudgetWords::pageOf(page, of);
    // The mark gives way to the page number, with the row's usual spacing between.
    StudioMark::paint(painter, QPointF(content.left(), middle - mark.height / 2), print.studio, print.logo, mark,
                      PaperInk::faint(), StudioMark::widestBeside(content.width(), number, mark, painter.device()));
    // Set after the mark, so the number doesn't depend on the font and pen that painting the mark
    // leaves behind.
    painter.setFont(mark.font);
    painter.setPen(PaperInk::faint());
    sheetText(painter, QRectF(content.left(), middle - metrics.height() / 2, content.width(), metrics.height()),
              number, Qt::AlignRight);
}

void budgetSheet(QPainter& painter, const BudgetPrint& print, const std::vector<BudgetLine>& lines, bool first,
                 bool last, int page, int of, std::optional<BudgetPdfPlan::GroupRun> groups) {
    painter.save();
    const QRectF content = startedSheet(painter);
    // The print must carry a board: the heading takes its title and client from it.
    const Board& board = *print.board;
    double y = content.top() + budgetPDFHeader(painter, board, BudgetWords::pdfSpent(print.money(print.budget.spent())),
                                               content);
    if (first && print.budget.showsAnyBox()) y += sheetSummary(painter, print, y, content.width());
    // No run given means all groups; a run with a count of 0 leaves them out, for totals that go
    // on a page of their own.
    sheetTable(painter, print, lines, last, groups.value_or(BudgetPdfPlan::GroupRun{0, print.budget.groupTotals().size()}),
               y, content.width());
    budgetPDFFooter(painter, print, page, of, content);
    painter.restore();
}

void groupsSheet(QPainter& painter, const BudgetPrint& print, BudgetPdfPlan::GroupRun groups, int page, int of) {
    painter.save();
    const QRectF content = startedSheet(painter);
    const double y = content.top() + budgetPDFHeader(painter, *print.board,
                                                     BudgetWords::pdfSpent(print.money(print.budget.spent())), content);
    // Starts at the heading's end, as sheetGroupTotals leaves 16 above its first row itself.
    sheetGroupTotals(painter, print, y, groups);
    budgetPDFFooter(painter, print, page, of, content);
    painter.restore();
}

void receiptSheet(QPainter& painter, const BudgetPrint& print, const BudgetPrint::Receipt& receipt, int page, int of) {
    painter.save();
    const QRectF content = startedSheet(painter);
    double y = content.top() + budgetPDFHeader(painter, *print.board, BudgetWords::receiptHeading(), content);
    const auto item = std::find_if(print.budget.columns.begin(), print.budget.columns.end(),
                                   [](const BudgetColumn& c) { return c.kind == BudgetColumn::Kind::item; });
    // A budget without an item column gives a caption with an empty item.
    const QString itemText = item == print.budget.columns.end() ? QString() : receipt.line.value(*item);
    const QString money = receipt.line.amount ? print.money(*receipt.line.amount) : QString();
    painter.setFont(PaperInk::font(12, QFont::DemiBold));
    painter.setPen(PaperInk::ink());
    const QFontMetricsF metrics = sheetMetrics(painter);
    const double captionHeight = metrics.height();
    // Too long for the page, the item is shortened and the amount kept whole.
    QString shortened = itemText.trimmed();
    // Measures the caption as a whole, as its wording adds width around item and amount.
    const double over = metrics.horizontalAdvance(BudgetWords::receiptCaption(shortened, money)) - content.width();
    // The item alone gives up the excess: a caption of 560 on 515 is 45 too long, so an item 300
    // wide is cut to 254, with 1 more for rounding.
    if (over > 0 && !shortened.isEmpty())
        shortened = metrics.elidedText(shortened, Qt::ElideRight,
                                       std::max(0.0, metrics.horizontalAdvance(shortened) - over - 1));
    sheetText(painter, QRectF(content.left(), y, content.width(), captionHeight),
              BudgetWords::receiptCaption(shortened, money), Qt::AlignLeft);
    y += captionHeight + 12;
    // Keeps the foot's 24 free. The height stops at 0 when nothing is left, and the picture is
    // then skipped.
    const QRectF area(content.left(), y, content.width(), std::max(0.0, content.bottom() - kFootRow - y));
    // Without a picture the page still gets its heading, caption and foot, so the page count
    // holds.
    if (!receipt.picture.isNull() && area.height() > 0) {
        // Small pictures are enlarged too. One of 1000 × 2000 in an area of 515 × 600 becomes 300
        // × 600, drawn 107.5 in from the left and against the top.
        const QSizeF fitted = QSizeF(receipt.picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.left() + (area.width() - fitted.width()) / 2, area.top(), fitted.width(),
                                 fitted.height()),
                          receipt.picture);
    }
    budgetPDFFooter(painter, print, page, of, content);
    painter.restore();
}

}  // namespace BudgetPdfPages
}  // namespace wendle
