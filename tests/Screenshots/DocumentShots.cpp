/*
 * Puts three document cards on a board, saves a picture of it, then opens each card's viewer in
 * turn and saves that. The documents go into the store first, because addFileCard takes the name
 * saveMedia returns; the board is stored next and the model made over it last. A viewer is opened
 * by setting the model's open file, and the picture waits until the document is seen in it.
 */
#include "DocumentShots.h"
#include "Settle.h"
#include "ShotPdf.h"
#include "ShotStore.h"

#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Documents/FileViewer.h"
#include "WendleUI/Documents/PdfPagesView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace document_shots {

using namespace wendle;

// Spins until `done` or 20 s passed.
void settleDocumentUntil(const std::function<bool()>& done) {
    spinUntil(done);
}

QByteArray callSheetPdf(const QString& path) {
    writeShotPdf(path, QColor(0x2F, 0x5D, 0x8A), {"Call sheet: harbour launch", "Crew and kit"},
                 {"06:30  Crew call at the north quay", "07:15  First light, drone up",
                  "09:00  Interviews in the boat shed", "12:30  Lunch on location",
                  "14:00  Product shots on the pontoon", "17:45  Golden hour, long lens"});
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace document_shots
}  // namespace

void documentViewerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace document_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::blank, Date::now());
    const QString pdf = store->saveMedia(callSheetPdf(dir.filePath(QStringLiteral("call.pdf"))), QStringLiteral("pdf"));
    // Adds the card to the board in memory and returns its id, so the board is saved only after
    // all three cards are on it.
    const QUuid pdfCard = CardMaking::addFileCard(board, pdf, QStringLiteral("Call sheet.pdf"), Point{80, 80});
    const QString text = store->saveMedia(
        "# Brief: harbour launch film\n\nClient: North Quay Boats\nLength: 90 seconds, and a 15 second cut-down\n\n"
        "- Open on the harbour at first light\n- **Hero**: the new launch, under way\n- Close on the crew, laughing\n",
        QStringLiteral("md"));
    const QUuid textCard = CardMaking::addFileCard(board, text, QStringLiteral("Brief.md"), Point{360, 80});
    // Shares the stored text of the card before it; only the name differs, and the place on the
    // board.
    const QUuid longCard = CardMaking::addFileCard(
        board, text,
        QStringLiteral("Client brief for the harbour launch film, second draft with the producer's notes and the "
                       "council's permit conditions.md"),
        Point{640, 80});
    store->saveBoards({board});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 900);
    root.show();
    m.setScreen(WendleModel::Screen::board(board.id));
    settle();
    save(root, "document-cards" + suffix);

    // Each card's viewer, drawn once `shown` says its document is there.
    const auto viewerOf = [&](const QUuid& card, const QString& name, const std::function<bool(FileViewer&)>& shown) {
        m.documents().setOpenFile(OpenFile{board.id, card});
        // Asks the presenter anew on each try, since the dialog may not be up yet, and calls
        // `shown` only once it is a FileViewer.
        settleDocumentUntil([&] {
            auto* viewer = qobject_cast<FileViewer*>(root.presenter().presented());
            return viewer && shown(*viewer);
        });
        // Reached after a timeout as well: what is presented then is saved, and nothing if there
        // is no dialog.
        if (QDialog* viewer = root.presenter().presented()) save(*viewer, name + suffix);
        // Closed before the next card, or the wait could be met at once by the old viewer, whose
        // text is already there.
        m.documents().setOpenFile(std::nullopt);
        settle();
    };
    const auto textShown = [](FileViewer& viewer) {
        return viewer.textView() && !viewer.textView()->toPlainText().isEmpty();
    };
    // Only page 0 has to be drawn; later pages are not waited for.
    viewerOf(pdfCard, QStringLiteral("document-viewer-pdf"),
             [](FileViewer& viewer) { return viewer.pagesView() && viewer.pagesView()->drawnPages().contains(0); });
    viewerOf(textCard, QStringLiteral("document-viewer-text"), textShown);
    viewerOf(longCard, QStringLiteral("document-viewer-long-name"), textShown);
}
