/*
 * Makes one sample budget print and paints three of its pages into pictures: the first table page,
 * the last one and a receipt page. The pages come from the painting functions that take a
 * QPainter, not from a window, so each picture is put on a label to give the save function a
 * widget. The split into table pages is worked out once, with the print, and the page numbers
 * passed to the sheets follow from it.
 */
#include "BudgetPdfShots.h"
#include "Settle.h"

#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleUI/Budget/BudgetPdfPages.h"

#include <QLabel>
#include <QPainter>
#include <QTextStream>

namespace {
namespace budget_pdf_shots {

using namespace wendle;

BudgetPrint shootPrint() {
    BudgetPrint print;
    auto board = std::make_shared<Board>(QUuid::createUuid(), QStringLiteral("Harbour launch film"),
                                         QStringLiteral("Northwind Ferries"), LayoutKind::blank, Date::now());
    print.board = board;
    Budget b = Budget::starting();
    b.addColumn(BudgetColumn::Kind::tax);
    const QString notes = b.addColumn(BudgetColumn::Kind::text).value_or(QString());
    b.currency = QStringLiteral("USD");
    b.cents = true;
    b.total = 9000;
    b.lines.clear();
    const char* groups[] = {"Transport", "Crew", "Catering", "Locations", ""};
    const char* items[] = {"Van hire, two days", "Drone operator", "Lunch for eight", "Harbour permit",
                           "A very long cost line that says far more than its column can hold on one line",
                           "Fuel", "Sound recordist", "Coffee run", "Pier access", "Gaffer tape"};
    for (int i = 0; i < 27; ++i) {
        std::map<QString, QString> text{{QStringLiteral("item"), QString::fromUtf8(items[i % 10])},
                                        {QStringLiteral("group"), QString::fromUtf8(groups[i % 5])}};
        if (i % 4 == 0) text[notes] = QStringLiteral("Paid by card");
        const std::optional<double> amount = i % 9 == 8 ? std::nullopt : std::optional(35.5 * (i + 3));
        const std::optional<double> tax = amount && i % 3 == 0 ? std::optional(*amount * 0.2) : std::nullopt;
        b.lines.emplace_back(QUuid::createUuid(), text, amount, tax, std::nullopt);
    }
    print.budget = b;
    print.studio.studioName = QStringLiteral("Saltwater Studio");
    print.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Split only after the columns and lines are in place, since the pages are worked out from
    // them.
    print.tables = BudgetPdfPlan::tablePages(b);
    QImage receipt(900, 1400, QImage::Format_RGB32);
    receipt.fill(QColor(246, 242, 232));
    {
        // The painter's block ends here so that it has let go of the image before the image is
        // copied into the print.
        QPainter p(&receipt);
        p.setPen(QColor(60, 60, 60));
        QFont f = p.font();
        f.setPixelSize(48);
        p.setFont(f);
        p.drawText(QRect(0, 80, 900, 80), Qt::AlignCenter, QStringLiteral("HARBOUR VAN HIRE"));
        for (int y = 260; y < 1200; y += 70) p.drawLine(100, y, 800, y);
    }
    print.receipts.push_back({b.lines[0], receipt});
    return print;
}

void savePdfPage(const std::function<void(QPainter&)>& paint, const QString& state,
                 const std::function<void(QWidget&, const QString&)>& save) {
    QImage page = BudgetPdfPages::pagePicture(2);
    {
        QPainter painter(&page);
        // Matches the 2 given to pagePicture, so the page is painted in its own units at double
        // size. Change both together.
        painter.scale(2, 2);
        paint(painter);
    }
    QLabel label;
    label.setPixmap(QPixmap::fromImage(page));
    label.resize(page.size());
    label.show();
    settle();
    save(label, state);
}

}  // namespace budget_pdf_shots
}  // namespace

void budgetPdfStates(const std::function<void(QWidget&, const QString&)>& save) {
    using namespace budget_pdf_shots;
    const BudgetPrint print = shootPrint();
    const int tables = int(print.tables.size());
    // The receipt page counts too: with two table pages the sheets are numbered 1 of 3, 2 of 3 and
    // 3 of 3.
    const int of = tables + 1;
    if (tables < 2) QTextStream(stderr) << "budget-pdf: the budget fits one page; no last page of its own\n";
    // The two flags mark the first and the last table page. With a single table page both are
    // true, and this picture and the next show the same sheet.
    savePdfPage([&](QPainter& p) { BudgetPdfPages::budgetSheet(p, print, print.tables.front(), true, tables == 1, 1, of); },
                QStringLiteral("budget-pdf-first"), save);
    savePdfPage([&](QPainter& p) { BudgetPdfPages::budgetSheet(p, print, print.tables.back(), tables == 1, true, tables, of); },
                QStringLiteral("budget-pdf-last"), save);
    savePdfPage([&](QPainter& p) { BudgetPdfPages::receiptSheet(p, print, print.receipts.front(), of, of); },
                QStringLiteral("budget-pdf-receipt"), save);
}
