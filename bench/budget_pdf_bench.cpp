// The budget's PDF made through the planning model, against a plain loop in
// the same run:
// - a budget of 200 lines with ten photo receipts and one 25-page PDF receipt
//   made to bytes by budgets().budgetPDF (receipts read on the picture pool,
//   the PDF's pages drawn by the document reader, the pages painted there
//   too) against a plain QPdfWriter loop painting as many pages with one line
//   of text each; goal: at most 3 times the loop (also printed: the loop
//   drawing pictures of the receipts' sizes, the writer's own share);
// - the GUI thread's longest stall meanwhile, probed by a 1 ms timer on it;
//   goal: at most 16 ms.
// Release build; prints the figures, the ratio and whether each goal is met.
// Options: --lines N (default 200), --runs N (default 3), --save FILE.
#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Printing/BudgetPaper.h"
#include "BestTime.h"
#include "ModelBenchRunning.h"
#include "StallProbe.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace wendle;

namespace {

using ModelBenchRunning::option;
using ModelBenchRunning::secondsSince;
using ModelBenchRunning::waitFor;

QByteArray benchPhoto(int n) {
    QImage photo(1800, 1200, QImage::Format_RGB32);
    photo.fill(QColor(40 + n * 20, 120, 200 - n * 15));
    QPainter p(&photo);
    p.fillRect(200, 200, 1400, 800, QColor(240, 236, 226));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 85);
    return bytes;
}

// Pages of A4, each with one line of text: the receipt, and the baseline loop.
// With `pictures`, page i also draws pictures[i] when there is one.
QByteArray plainPdf(int pages, const std::vector<QImage>& pictures = {}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.drawText(QPointF(72, 100), QStringLiteral("Page %1 of the hotel's invoice").arg(i + 1));
        if (std::size_t(i) < pictures.size()) painter.drawImage(QRectF(40, 120, 515, 640), pictures[std::size_t(i)]);
    }
    painter.end();
    return bytes;
}

// Pictures as large as the receipts' on their pages: the 25-page receipt's 20
// A4 pages and the ten 3:2 photos, each fitted to the pixels a receipt is
// given (two per point of a page less its padding, within 1200 x 1700).
std::vector<QImage> receiptSizedPictures() {
    std::vector<QImage> pictures;
    for (int i = 0; i < 30; ++i) {
        QImage picture(i < 20 ? QSize(1030, 1458) : QSize(1030, 687), QImage::Format_RGB32);
        picture.fill(i < 20 ? QColor(Qt::white) : QColor(40 + i * 5, 120, 200 - i * 4));
        QPainter p(&picture);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        p.drawText(QPointF(100, 150), QStringLiteral("Page %1 of the hotel's invoice").arg(i + 1));
        p.end();
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

Board benchBoard(Storage& store, int lines) {
    Budget budget = Budget::starting();
    budget.currency = QStringLiteral("USD");
    budget.cents = true;
    budget.total = 250000;
    budget.lines.clear();
    const char* groups[] = {"Crew", "Kit", "Transport", "Catering", "Locations"};
    for (int i = 0; i < lines; ++i)
        budget.lines.emplace_back(QUuid::createUuid(),
                                  std::map<QString, QString>{{QStringLiteral("item"), QStringLiteral("Cost line %1").arg(i + 1)},
                                                             {QStringLiteral("group"), QString::fromLatin1(groups[i % 5])}},
                                  12.5 * (i + 1), std::nullopt, std::nullopt);
    for (int i = 0; i < 10; ++i)
        budget.lines[std::size_t(i * 7)].receipt =
            MediaItem(QUuid::createUuid(), store.saveMedia(benchPhoto(i), QStringLiteral("jpg")), 1.5, std::nullopt, false);
    budget.lines[3].receipt =
        MediaItem(QUuid::createUuid(), store.saveMedia(plainPdf(25), QStringLiteral("pdf")), 1 / 1.414, std::nullopt, false);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"),
                LayoutKind::blank, Date::now());
    BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    section.budget = budget;
    board.sections = {section};
    board.scenes.clear();
    return board;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The receipt's pages are drawn by the document reader the build puts
    // beside veskar; without it the receipt would add no page at all.
    if (qgetenv("VESKAR_DOCUMENT_READER").isEmpty())
        qputenv("VESKAR_DOCUMENT_READER",
                QFile::encodeName(QCoreApplication::applicationDirPath() + "/../VeskarApp/veskar-document-reader"));
    if (!QFileInfo(QFile::decodeName(qgetenv("VESKAR_DOCUMENT_READER"))).isExecutable()) {
        std::printf("the document reader %s is not there\n", qgetenv("VESKAR_DOCUMENT_READER").constData());
        return 1;
    }
    const int lines = option(argc, argv, "--lines", 200);
    const int runs = option(argc, argv, "--runs", 3);
    QString save;  // --save FILE: the first measured PDF is written there, to be looked at
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--save") save = QFile::decodeName(argv[i + 1]);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("store"));
    auto store = std::make_shared<Storage>(dir.filePath("store"), dir.path());
    const Board board = benchBoard(*store, lines);
    store->saveBoards({board});
    WendleModel model(store);
    model.budgets().setPagePainter(BudgetPaper::budgetPages);

    const Budget& budget = *board.sections.front().budget;
    const int pages = int(BudgetPdfPlan::tablePages(budget).size()) + 10 + BudgetPdfPlan::kMostReceiptPages;
    // A first run starts the document reader's copies and warms the fonts.
    const auto warm = model.budgets().budgetPDF(board.id);
    if (!waitFor([&] { return warm.isFinished(); }) || !warm.resultCount() || !warm.result().bytes) {
        std::printf("the budget's PDF was not made\n");
        return 1;
    }
    double made = 1e300, stall = 0;
    std::size_t bytes = 0;
    for (int i = 0; i < runs; ++i) {
        StallProbe probe;
        probe.start();
        const auto t0 = ModelBenchRunning::Clock::now();
        const auto pdf = model.budgets().budgetPDF(board.id);
        if (!waitFor([&] { return pdf.isFinished(); }) || !pdf.resultCount() || !pdf.result().bytes) return 1;
        made = std::min(made, secondsSince(t0));
        stall = std::max(stall, probe.stop() * 1e3);
        bytes = std::size_t(pdf.result().bytes->size());
        if (i == 0 && !save.isEmpty()) {
            QFile file(save);
            if (!file.open(QIODevice::WriteOnly) || file.write(*pdf.result().bytes) != pdf.result().bytes->size()) return 1;
        }
    }
    const double plain = best(runs, [&] { (void)plainPdf(pages); });
    const double ratio = made / std::max(plain, 1e-9);
    std::printf("budget of %d lines, 10 photo receipts and a 25-page PDF receipt: %d pages, %zu bytes in %.3f s; "
                "plain QPdfWriter loop of %d one-line pages %.3f s; ratio %.2f (goal <= 3): %s\n",
                lines, pages, bytes, made, pages, plain, ratio, ratio <= 3 ? "met" : "NOT met");
    // What the writer alone takes to put the receipts' pictures into the file
    // (it compresses each one as it is drawn), for the ratio above to be read against.
    const std::vector<QImage> pictures = receiptSizedPictures();
    const double withPictures = best(runs, [&] { (void)plainPdf(pages, pictures); });
    std::printf("the same loop drawing a picture of each receipt's size on 30 of its pages: %.3f s; ratio to it %.2f\n",
                withPictures, made / std::max(withPictures, 1e-9));
    std::printf("longest GUI stall while it was made: %.1f ms (goal <= 16 ms): %s\n", stall,
                stall <= 16 ? "met" : "NOT met");
    return 0;
}
