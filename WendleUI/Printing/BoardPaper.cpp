/*
 * Turns a board into PDF bytes or a JPEG through one shared chain of steps. drawnOnPaper builds a
 * read-only sheet, waits for the video stills, draws once to learn which pictures are needed,
 * waits for those, and then hands the sheet to a finishing function that draws the real output.
 * boardPDF and boardPreviewJPEG differ just in that function. The callbacks share ownership of the
 * sheet, the pictures and the promise, which keeps them alive between the steps.
 */
#include "WendleUI/Printing/BoardPaper.h"

#include "Common/FollowedFuture.h"
#include "Common/Tasks.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Printing/PaperPictures.h"
#include "WendleUI/Printing/PdfPages.h"
#include "WendleUI/Printing/PrintingLog.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPicture>
#include <QPromise>

namespace wendle {
namespace BoardPaper {

namespace {

using Finish = std::function<std::optional<QByteArray>(const ReadOnlyBoard&)>;

// The sheet printed: stills in, a first drawing notes the pictures, they are
// read, then `finish` draws the file; the pictures that could not be read are
// counted with it.
Drawings::PaperBytes drawnOnPaper(WendleModel& model, const QUuid& board, const CardHeights& heights, Finish finish) {
    // Shared because a QPromise can be moved but not copied, and both nested callbacks need it.
    auto promise = std::make_shared<QPromise<Drawings::Paper>>();
    promise->start();
    Drawings::PaperBytes bytes = promise->future();
    const WendleModel::BoardHandle handle = model.boardHandle(board);
    // An unknown board still finishes the promise, with an empty Paper, so whoever follows the
    // future is not left waiting.
    if (!handle) {
        promise->addResult(Drawings::Paper());
        promise->finish();
        return bytes;
    }
    auto sheet = std::make_shared<ReadOnlyBoard>(model, ReadOnlyBoard::sheetOf(model, *handle, heights));
    auto pictures = std::make_shared<PaperPictures>();
    // Set before the first drawing, since it is through this source that the scene's requests are
    // noted.
    sheet->scene().setPrintedPictures(pictures->source());
    WendleModel* owner = &model;
    Tasks::whenFinished<VideoStills>(owner, model.videos().videoStills(board), [=](const QFuture<VideoStills>& stills) {
        sheet->scene().setPrinting(stills.resultCount() ? stills.result() : VideoStills());
        // This recording is thrown away. It is drawn at the sheet's own size so that the picture
        // source learns each picture and the size of its spot.
        QPicture noted;
        {
            QPainter painter(&noted);
            sheet->draw(painter, sheet->page());
        }
        Tasks::whenFinished<PaperPictures::Read>(owner, pictures->read(owner->storage()),
                                                 [=](const QFuture<PaperPictures::Read>& read) {
            // Landing has to come before the next line: finish draws from the pictures kept here,
            // and unread counts those that landing marked as missing.
            pictures->land(read.resultCount() ? read.result() : PaperPictures::Read());
            promise->addResult(Drawings::Paper{finish(*sheet), pictures->unread()});
            promise->finish();
        });
    });
    return bytes;
}

}  // namespace

Drawings::PaperBytes boardPDF(WendleModel& model, const QUuid& board, const CardHeights& heights) {
    return drawnOnPaper(model, board, heights, [](const ReadOnlyBoard& sheet) {
        // A sheet longer than a page may be is drawn smaller, whole.
        const QRectF page(QPointF(), PdfPages::readableSize(sheet.page().size()));
        std::optional<QByteArray> pdf = PdfPages::renderPDF(
            {[&sheet, page](QPainter& painter) { sheet.draw(painter, page); }}, page.width(), page.height());
        if (!pdf) qCWarning(lcPrinting) << "the board's PDF could not be written";
        return pdf;
    });
}

Drawings::Bytes boardPreviewJPEG(WendleModel& model, const QUuid& board, const CardHeights& heights) {
    Drawings::PaperBytes drawn = drawnOnPaper(model, board, heights, [](const ReadOnlyBoard& sheet) -> std::optional<QByteArray> {
        QImage preview(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
        preview.fill(Planning::page().light);
        {
            QPainter painter(&preview);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.fillRect(preview.rect(), Planning::page().light);
            // Only the fitted rectangle is passed, so a backdrop covers just that part. A 1000 ×
            // 2100 sheet lands 300 × 630 in the middle, with 450 of the paper colour on either
            // side.
            sheet.draw(painter, sheet.fitted(QRectF(preview.rect())));
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(kPreviewQuality);
        if (!writer.write(preview)) {
            qCWarning(lcPrinting) << "the board's preview picture could not be written:" << writer.errorString();
            return std::nullopt;
        }
        return jpeg;
    });
    // The preview carries bytes alone, so the count of unread pictures is dropped here.
    return Tasks::followed(&model, drawn, [](const Drawings::Paper& paper) { return paper.bytes; });
}

Drawings drawings(WendleModel& model) {
    // The hooks keep a plain pointer, so the model has to outlive them.
    WendleModel* shown = &model;
    return Drawings{[shown](const QUuid& board, const CardHeights& heights) { return boardPDF(*shown, board, heights); },
                    [shown](const QUuid& board, const CardHeights& heights) { return boardPreviewJPEG(*shown, board, heights); }};
}

}  // namespace BoardPaper
}  // namespace wendle
