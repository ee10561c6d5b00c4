#include "WendleModel/Budgets/BoardBudgets.h"

#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/DocumentCards/DocumentReaderSource.h"
#include "WendleModel/DocumentCards/HelperDocumentReader.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"

#include <QFuture>
#include <QImage>
#include <QPromise>
#include <QSize>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

// The budget's PDF: what it shows taken on the model's thread, the receipts
// read and the pages painted on the picture pool.
namespace wendle {

namespace {

using PdfBytes = std::optional<QByteArray>;
using PdfStopCheck = std::function<bool()>;

// The first budget section's stored budget, when it has something to print.
std::optional<Budget> printedBudgetOf(const Board& board) {
    const auto section = std::find_if(board.sections.begin(), board.sections.end(),
                                      [](const BoardSection& s) { return s.kind == SectionKind::budget; });
    if (section == board.sections.end() || !section->budget || !section->budget->hasContent()) return std::nullopt;
    return section->budget;
}

// A stored picture with its edits (upright first when it has none); null when unreadable.
QImage budgetPrintPicture(const QString& path, const std::optional<PictureEdits>& edits) {
    const std::optional<PictureEdits> shown = edits && !edits->isNone() ? edits : std::nullopt;
    const QImage whole = PictureReading::readWhole(path, !shown);
    return whole.isNull() ? whole : PictureLook::apply(whole, shown);
}

// The box every receipt picture fits, in pixels: a PDF receipt's pages are
// drawn to it, and a larger photo is scaled down to it once, so that the page
// holds no more pixels than it prints. Within the pixels a receipt page is
// drawn to fit, and no more than the room on the page takes.
constexpr int receiptBoxSide(int most, double page) {
    return std::min(most, int((page - 2 * BudgetPdfPlan::kPagePadding) * BudgetPdfPlan::kReceiptPixelsPerPoint));
}
constexpr QSize kReceiptBox(receiptBoxSide(BudgetPdfPlan::kReceiptPixelsWide, BudgetPdfPlan::kPageWidth),
                            receiptBoxSide(BudgetPdfPlan::kReceiptPixelsHigh, BudgetPdfPlan::kPageHeight));

// A photo receipt with its edits, fitting the receipt box; null when unreadable.
QImage budgetReceiptPhoto(const QString& path, const std::optional<PictureEdits>& edits) {
    const QImage picture = budgetPrintPicture(path, edits);
    if (picture.isNull() || (picture.width() <= kReceiptBox.width() && picture.height() <= kReceiptBox.height()))
        return picture;
    return picture.scaled(kReceiptBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The width in pixels at which a page of `size` points fits the receipt picture's box.
int receiptPageWidth(const QSizeF& size) {
    const double scale = std::min(kReceiptBox.width() / size.width(), kReceiptBox.height() / size.height());
    return std::clamp(int(std::lround(size.width() * scale)), 1, kReceiptBox.width());
}

// One receipt picture to gather: a photo, or one page of a PDF receipt.
struct BudgetReceiptWork {
    const BudgetLine* line = nullptr;
    QString path;
    int page = -1;  // a PDF receipt's page, from 0; -1 for a photo
    int width = 0;  // the page's width in pixels
    QImage picture;
};

// One receipt of the printed lines, and the pictures it gives to gather.
struct BudgetReceiptLook {
    const BudgetLine* line = nullptr;
    QString path;
    std::vector<BudgetReceiptWork> work;
};

// What a receipt gives to gather: its PDF's pages (those with a size, at most
// the limit) when the document reader reads it as a PDF, else the photo.
std::vector<BudgetReceiptWork> budgetReceiptWorkOf(const BudgetLine& line, const QString& path,
                                                   HelperDocumentReader& reader, const PdfStopCheck& stopped) {
    if (line.receiptIsPDF()) {
        if (const auto pages = reader.pages(path, stopped)) {
            std::vector<BudgetReceiptWork> work;
            const int count = std::min(int(pages->size()), BudgetPdfPlan::kMostReceiptPages);
            for (int i = 0; i < count; ++i) {
                const QSizeF size = (*pages)[std::size_t(i)].size;
                if (size.width() > 0 && size.height() > 0) work.push_back({&line, path, i, receiptPageWidth(size), {}});
            }
            return work;
        }
    }
    return {{&line, path, -1, 0, {}}};
}

// Every receipt picture of the printed lines to gather, in line order: the
// receipts looked at side by side on the picture pool (this thread among
// them), a PDF's pages asked of the document reader.
std::vector<BudgetReceiptWork> receiptWorkOf(const std::vector<std::vector<BudgetLine>>& tables,
                                             const Storage& storage, HelperDocumentReader& reader,
                                             const PdfStopCheck& stopped) {
    std::vector<BudgetReceiptLook> receipts;
    for (const auto& page : tables)
        for (const BudgetLine& line : page)
            if (line.receipt) receipts.push_back({&line, storage.url(line.receipt->file), {}});
    QtConcurrent::blockingMap(&PictureReading::pool(), receipts, [&](BudgetReceiptLook& r) {
        if (!stopped()) r.work = budgetReceiptWorkOf(*r.line, r.path, reader, stopped);
    });
    std::vector<BudgetReceiptWork> work;
    for (BudgetReceiptLook& r : receipts) std::move(r.work.begin(), r.work.end(), std::back_inserter(work));
    return work;
}

// One receipt picture read: the photo with its edits, or the PDF page drawn
// by the document reader; null when it cannot be read.
QImage budgetReceiptPicture(const BudgetReceiptWork& w, HelperDocumentReader& reader, const PdfStopCheck& stopped) {
    if (stopped()) return {};
    if (w.page < 0) return budgetReceiptPhoto(w.path, w.line->receipt->edits);
    return reader.page(w.path, w.page, w.width, stopped).value_or(QImage());
}

// How many of the printed lines' receipts could not be read, whole or in part:
// the pictures that could not be read, counted once for each receipt; a
// receipt that gave nothing to read is counted too.
int unreadReceiptsOf(const std::vector<std::vector<BudgetLine>>& tables, const BudgetPrint& print) {
    int unread = 0;
    for (const auto& page : tables)
        for (const BudgetLine& line : page) {
            if (!line.receipt) continue;
            bool printed = false, missing = false;
            for (const BudgetPrint::Receipt& r : print.receipts) {
                if (r.line.id != line.id) continue;
                (r.picture.isNull() ? missing : printed) = true;
            }
            if (missing || !printed) ++unread;
        }
    return unread;
}

// The pages painted while their receipt pictures are still read on the
// picture pool, each receipt page waiting for its own picture only: the
// table pages and the first receipts go into the file while the later ones
// are drawn. The pages are numbered for every picture asked for; when one
// could not be read, the pages are painted again without it, and the
// receipts left out are counted.
Drawings::Paper paintedWhileGathered(BudgetPrint& print, const std::vector<BudgetReceiptWork>& work,
                                     HelperDocumentReader& reader, const BudgetPagePainter& painter,
                                     const PdfStopCheck& stopped) {
    print.receipts.clear();
    for (const BudgetReceiptWork& w : work) print.receipts.push_back({*w.line, QImage()});
    std::vector<QFuture<void>> reading;
    reading.reserve(work.size());
    for (std::size_t i = 0; i < work.size(); ++i)
        reading.push_back(QtConcurrent::run(&PictureReading::pool(), [&print, &work, &reader, &stopped, i] {
            print.receipts[i].picture = budgetReceiptPicture(work[i], reader, stopped);
        }));
    print.awaitReceipt = [&reading](std::size_t i) { reading[i].waitForFinished(); };
    PdfBytes pdf = painter(print, stopped);
    for (QFuture<void>& r : reading) r.waitForFinished();
    print.awaitReceipt = nullptr;
    if (stopped()) return {};
    const int unreadReceipts = unreadReceiptsOf(print.tables, print);
    const auto unread = std::remove_if(print.receipts.begin(), print.receipts.end(),
                                       [](const BudgetPrint::Receipt& r) { return r.picture.isNull(); });
    if (unread == print.receipts.end()) return {std::move(pdf), unreadReceipts};
    print.receipts.erase(unread, print.receipts.end());
    return {painter(print, stopped), unreadReceipts};
}

}  // namespace

void BoardBudgets::setPagePainter(BudgetPagePainter painter) { painter_ = std::move(painter); }

bool BoardBudgets::printsBudget(const Board& board) { return printedBudgetOf(board).has_value(); }

QFuture<Drawings::Paper> BoardBudgets::budgetPDF(const QUuid& board) {
    const FeatureHost::BoardHandle handle = host_.boardHandle(board);
    const std::optional<Budget> budget = handle ? printedBudgetOf(*handle) : std::nullopt;
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!budget || !storage || !painter_) return QtFuture::makeReadyFuture(Drawings::Paper());

    BudgetPrint print;
    print.board = handle;
    print.budget = *budget;
    print.budget.currency = budget->currencyCode();
    print.studio = host_.settings();
    print.locale = QLocale();
    const std::optional<QString> logo = print.studio.logo ? std::optional(storage->url(print.studio.logo->file))
                                                          : std::nullopt;
    return QtConcurrent::run(
        &PictureReading::pool(),
        [print = std::move(print), logo, storage, reader = documents_.documentReader(), painter = painter_,
         gone = gone_](QPromise<Drawings::Paper>& promise) mutable {
            const PdfStopCheck stopped = [&promise, gone] { return gone->load() || promise.isCanceled(); };
            print.tables = BudgetPdfPlan::tablePages(print.budget);
            if (logo) print.logo = budgetPrintPicture(*logo, print.studio.logo->edits);
            const std::vector<BudgetReceiptWork> work = receiptWorkOf(print.tables, *storage, *reader, stopped);
            if (stopped()) return;
            Drawings::Paper pdf = paintedWhileGathered(print, work, *reader, painter, stopped);
            if (stopped()) return;
            if (!pdf.bytes) qCWarning(lcModel) << "Budgets: the budget's PDF could not be written.";
            promise.addResult(std::move(pdf));
        });
}

}  // namespace wendle
