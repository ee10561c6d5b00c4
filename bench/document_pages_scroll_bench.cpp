// PDF pages scrolled: the document viewer's column of a 2,000-page PDF
// scrolled from its top to its end in 400 steps, each step painted and
// pointed at as the user's wheel and pointer would, against the same
// sweep over a 20-page PDF, in the same run. Each view has its first two
// pages drawn before it is swept, and no drawing is let in while the sweeps
// run: only the column's own work is timed. Goal: a step of the long document at most 1.5 times a step of the
// short one, that is, no step grows with the document's length. Release
// build; offscreen.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Documents/PdfPagesView.h"

#include "BestTime.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace wendle;

namespace {

constexpr int kLongPages = 2000;
constexpr int kShortPages = 20;
constexpr int kSteps = 400;
const QSize kScrollViewSize(796, 700);

void writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        p.fillRect(QRectF(60, 60, 475, 40), QColor(40, 90, 160));
        p.drawText(QPointF(60, 140), QStringLiteral("Page %1").arg(page + 1));
    }
}

// The view over the file once its pages are read and its first two drawn.
std::unique_ptr<PdfPagesView> opened(WendleModel& model, const QString& path) {
    auto view = std::make_unique<PdfPagesView>(model.documents(), path);
    view->resize(kScrollViewSize);
    view->show();
    const auto ready = [&] { return view->drawnPages().contains(0) && view->drawnPages().contains(1); };
    QEventLoop loop;
    QObject::connect(view.get(), &PdfPagesView::pageDrawn, &loop, [&] {
        if (ready()) loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    if (!ready()) loop.exec();
    if (!ready()) std::abort();
    return view;
}

// One sweep from the top to the end: each step scrolled, painted and pointed at.
void sweep(PdfPagesView& view) {
    QScrollBar& bar = *view.verticalScrollBar();
    const QPointF middle = QRectF(view.viewport()->rect()).center();
    for (int step = 0; step <= kSteps; ++step) {
        bar.setValue(int(qint64(bar.maximum()) * step / kSteps));
        view.viewport()->repaint();
        QMouseEvent move(QEvent::MouseMove, middle, view.viewport()->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString shortPdf = dir.filePath(QStringLiteral("short.pdf"));
    const QString longPdf = dir.filePath(QStringLiteral("long.pdf"));
    writePdf(shortPdf, kShortPages);
    writePdf(longPdf, kLongPages);

    WendleModel model(nullptr);
    const auto shortView = opened(model, shortPdf);
    const auto longView = opened(model, longPdf);
    const int laidOut = longView->layouts();
    const double shortStep = best(5, [&] { sweep(*shortView); }) / (kSteps + 1);
    const double longStep = best(5, [&] { sweep(*longView); }) / (kSteps + 1);

    std::printf("a step through %4d pages:                %8.3f ms\n", kShortPages, shortStep * 1000);
    std::printf("a step through %4d pages:                %8.3f ms  (%.2f x; goal <= 1.5)\n", kLongPages,
                longStep * 1000, longStep / shortStep);
    std::printf("long column laid out again while swept:  %8d times\n", longView->layouts() - laidOut);
    return 0;
}
