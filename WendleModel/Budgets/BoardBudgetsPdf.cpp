#include "WendleModel/Budgets/BoardBudgets.h"

#include "WendleCore/Layout/BudgetPdfPlan.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/DocumentCards/DocumentReaderSource.h"
#include "WendleModel/DocumentCards/HelperDocumentReader.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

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

// The width in pixels at which a page of `size` points fits the receipt picture's box.
int receiptPageWidth(const QSizeF& size) {
    const double scale = std::min(BudgetPdfPlan::kReceiptPixelsWide / size.width(),
                                  BudgetPdfPlan::kReceiptPixelsHigh / size.height());
    return std::clamp(int(std::lround(size.width() * scale)), 1, BudgetPdfPlan::kReceiptPixelsWide);
}

// The pages of a PDF receipt as pictures, by the document reader; none when
// the reader cannot read the file as a PDF. A page it cannot draw is left out.
std::optional<std::vector<QImage>> pdfReceiptPages(HelperDocumentReader& reader, const QString& path,
                                                   const PdfStopCheck& stopped) {
    const std::optional<DocumentReaderLine::Pages> pages = reader.pages(path, stopped);
    if (!pages) return std::nullopt;
    std::vector<QImage> pictures;
    const int count = std::min(int(pages->size()), BudgetPdfPlan::kMostReceiptPages);
    for (int i = 0; i < count && !stopped(); ++i) {
        const QSizeF size = (*pages)[std::size_t(i)].size;
        if (!(size.width() > 0) || !(size.height() > 0)) continue;
        const std::optional<QByteArray> png = reader.page(path, i, receiptPageWidth(size), stopped);
        QImage picture = png ? QImage::fromData(*png, "PNG") : QImage();
        if (!picture.isNull()) pictures.push_back(std::move(picture));
    }
    return pictures;
}

// Every receipt picture of the printed lines, in line order.
std::vector<BudgetPrint::Receipt> gatheredReceipts(const std::vector<std::vector<BudgetLine>>& tables,
                                                   const Storage& storage, HelperDocumentReader& reader,
                                                   const PdfStopCheck& stopped) {
    std::vector<BudgetPrint::Receipt> receipts;
    for (const auto& page : tables) {
        for (const BudgetLine& line : page) {
            if (!line.receipt || stopped()) continue;
            const QString path = storage.url(line.receipt->file);
            if (line.receiptIsPDF()) {
                if (const auto pages = pdfReceiptPages(reader, path, stopped)) {
                    for (const QImage& picture : *pages) receipts.push_back({line, picture});
                    continue;
                }
            }
            QImage picture = budgetPrintPicture(path, line.receipt->edits);
            if (!picture.isNull()) receipts.push_back({line, std::move(picture)});
        }
    }
    return receipts;
}

}  // namespace

void BoardBudgets::setPagePainter(BudgetPagePainter painter) { painter_ = std::move(painter); }

QFuture<std::optional<QByteArray>> BoardBudgets::budgetPDF(const QUuid& board) {
    const FeatureHost::BoardHandle handle = host_.boardHandle(board);
    const std::optional<Budget> budget = handle ? printedBudgetOf(*handle) : std::nullopt;
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!budget || !storage || !painter_) return QtFuture::makeReadyFuture(PdfBytes());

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
         gone = gone_](QPromise<PdfBytes>& promise) mutable {
            const PdfStopCheck stopped = [&promise, gone] { return gone->load() || promise.isCanceled(); };
            print.tables = BudgetPdfPlan::tablePages(print.budget);
            if (logo) print.logo = budgetPrintPicture(*logo, print.studio.logo->edits);
            print.receipts = gatheredReceipts(print.tables, *storage, *reader, stopped);
            if (stopped()) return;
            PdfBytes pdf = painter(print, stopped);
            if (stopped()) return;
            if (!pdf) qCWarning(lcModel) << "Budgets: the budget's PDF could not be written.";
            promise.addResult(std::move(pdf));
        });
}

}  // namespace wendle
