// PDF pages: a 300-page PDF opened in the document viewer's page column (its
// pages read and drawn by the document reader's copies) to its first page
// shown, and a jump to page 150 shown, against Poppler drawing the same first
// page in this process, in the same run. Goals: the first page at most 1.5
// times Poppler's own time (with the reader's copies already started), page
// 150 within 500 ms, and only pages near the view drawn. Release build.
#include "WendleDocumentReader/PdfReading.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Documents/PdfPagesView.h"

#include "BestTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace wendle;

namespace {

constexpr int kPdfBenchPages = 300;
constexpr int kJumpPage = 150;
const QSize kViewSize(796, 700);

void writeLongPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    p.setFont(font);
    for (int page = 0; page < kPdfBenchPages; ++page) {
        if (page > 0) writer.newPage();
        p.fillRect(QRectF(60, 60, 475, 40), QColor(40, 90, 160));
        for (int line = 0; line < 40; ++line)
            p.drawText(QPointF(60, 140 + line * 16),
                       QStringLiteral("Page %1, line %2: call times, kit, crew, locations and notes").arg(page + 1).arg(line + 1));
    }
}

// Spins until the view shows the page drawn; its seconds.
double untilDrawn(PdfPagesView& view, int page, const std::function<void()>& start) {
    QEventLoop loop;
    QElapsedTimer clock;
    const auto connection = QObject::connect(&view, &PdfPagesView::pageDrawn, &loop, [&](int drawn) {
        if (drawn == page) loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    clock.start();
    start();
    if (!view.drawnPages().contains(page)) loop.exec();
    QObject::disconnect(connection);
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    writeLongPdf(pdf);

    // Poppler in this process: open the document and draw its first page at the view's width.
    const int width = kViewSize.width() - 2 * PdfPagesView::kGap;
    const double inProcess = best(5, [&] {
        QFile again(pdf);
        again.open(QIODevice::ReadOnly);
        if (!PdfReading::page({}, again.readAll(), 0, width)) std::abort();
    });

    WendleModel model(nullptr);
    double cold = 0;
    double warm = 1e300;
    double jump = 1e300;
    std::size_t asked = 0;
    for (int run = 0; run < 5; ++run) {
        auto view = std::make_unique<PdfPagesView>(model.documents(), pdf);
        view->resize(kViewSize);
        view->show();
        const double first = untilDrawn(*view, 0, [] {});
        if (run == 0) cold = first;
        else warm = std::min(warm, first);
        jump = std::min(jump, untilDrawn(*view, kJumpPage, [&] { view->scrollToPage(kJumpPage); }));
        asked = std::max(asked, view->asked().size());
    }
    std::printf("first page, Poppler in process:          %8.1f ms\n", inProcess * 1000);
    std::printf("first page shown, reader's first start:  %8.1f ms\n", cold * 1000);
    std::printf("first page shown, reader started:        %8.1f ms  (%.2f x in process; goal <= 1.5)\n", warm * 1000,
                warm / inProcess);
    std::printf("page %d shown after the jump:           %8.1f ms  (goal <= 500)\n", kJumpPage + 1, jump * 1000);
    std::printf("pages asked of the reader in one open:   %8zu of %d\n", asked, kPdfBenchPages);
    return 0;
}
