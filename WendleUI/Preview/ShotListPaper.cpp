/*
 * Turns a board's shot list into file bytes, a PDF or a JPEG, without making the caller wait. Both
 * go through drawnShotList, which gathers the print, hands it to a drawing function and settles a
 * promise whose future was returned at the start. A failure arrives as a result without bytes, not
 * as an error. install() puts both behind the drawings' callbacks.
 */
#include "WendleUI/Preview/ShotListPaper.h"

#include "Common/FollowedFuture.h"
#include "Common/Tasks.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Preview/ShotListPages.h"
#include "WendleUI/Preview/ShotListPrint.h"
#include "WendleUI/Printing/PdfPages.h"
#include "WendleUI/Printing/PrintingLog.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPromise>

namespace wendle {
namespace ShotListPaper {

namespace {

using ShotListFinish = std::function<std::optional<QByteArray>(const ShotListPrint&)>;

// The print gathered, then `finish` draws the file on the model's thread; the
// frames that could not be read are counted with it.
Drawings::PaperBytes drawnShotList(WendleModel& model, const QUuid& board, ShotListFinish finish) {
    // Shared with the callback below, which runs after this function has returned.
    auto promise = std::make_shared<QPromise<Drawings::Paper>>();
    promise->start();
    Drawings::PaperBytes bytes = promise->future();
    Tasks::whenFinished<std::optional<ShotListPrint>>(
        &model, ShotListPrint::gather(model, board),
        [promise, finish = std::move(finish)](const QFuture<std::optional<ShotListPrint>>& gathered) {
            // A cancelled gathering can finish without any result, and asking it for one would be
            // invalid, so the count is checked first.
            const std::optional<ShotListPrint> print =
                gathered.resultCount() ? gathered.result() : std::optional<ShotListPrint>();
            // A result is added on failure too, so whoever follows the future finds one. When only
            // the drawing fails, the unread frames are still reported.
            promise->addResult(print ? Drawings::Paper{finish(*print), print->unreadFrames()} : Drawings::Paper());
            promise->finish();
        });
    return bytes;
}

}  // namespace

Drawings::PaperBytes shotListPDF(WendleModel& model, const QUuid& board) {
    return drawnShotList(model, board, [](const ShotListPrint& print) {
        const std::vector<ShotListPages::Page> plan = ShotListPages::plan(*print.board);
        std::vector<PdfPages::Page> pages;
        const int of = int(plan.size());
        for (int i = 0; i < of; ++i)
            pages.push_back([&print, &plan, i, of](QPainter& painter) {
                ShotListPages::paintPage(painter, print, plan[std::size_t(i)], i + 1, of);
            });
        std::optional<QByteArray> pdf =
            PdfPages::renderPDF(pages, ShotListPages::kPageWidth, ShotListPages::kPageHeight);
        if (!pdf) qCWarning(lcPrinting) << "the shot list's PDF could not be written";
        return pdf;
    });
}

Drawings::Bytes shotListPreviewJPEG(WendleModel& model, const QUuid& board) {
    Drawings::PaperBytes drawn = drawnShotList(model, board, [](const ShotListPrint& print) -> std::optional<QByteArray> {
        QImage picture = ShotListPages::blankPicture(ShotListPages::kPreviewWidth, ShotListPages::kPreviewHeight);
        {
            // The inner block ends the painter before the picture is encoded.
            QPainter painter(&picture);
            ShotListPages::paintPreview(painter, print);
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        // Has to be set before write(), which does the encoding.
        writer.setQuality(kPreviewQuality);
        if (!writer.write(picture)) {
            qCWarning(lcPrinting) << "the shot list's preview picture could not be written:" << writer.errorString();
            return std::nullopt;
        }
        return jpeg;
    });
    // Passes on the bytes alone; the count of unread frames is dropped here.
    return Tasks::followed(&model, drawn, [](const Drawings::Paper& paper) { return paper.bytes; });
}

void install(Drawings& drawings, WendleModel& model) {
    // The callbacks keep this plain pointer, so the model has to outlive their use.
    WendleModel* shown = &model;
    drawings.shotListPDF = [shown](const QUuid& board) { return shotListPDF(*shown, board); };
    drawings.shotListPreviewJPEG = [shown](const QUuid& board) { return shotListPreviewJPEG(*shown, board); };
}

}  // namespace ShotListPaper
}  // namespace wendle
