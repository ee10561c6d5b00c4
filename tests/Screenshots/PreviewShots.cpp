/*
 * Fills a store with one board of generated photos and shots, then pictures it by two routes. The
 * first two pictures come from a live window, where the client preview is opened through the
 * model. The last two come from Drawings, which hands back PDF and JPEG bytes as futures; these
 * are turned into images and shown in a label, because `save` takes a widget. A drawing that fails
 * leaves a line on stderr and the run goes on.
 */
#include "PreviewShots.h"
#include "Settle.h"
#include "ShotPhoto.h"
#include "ShotStore.h"

#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Preview/ClientPreview.h"
#include "WendleUI/Preview/ShotListPaper.h"
#include "WendleUI/Preview/ShotListSheets.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
namespace preview_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

// The size is fixed at 1600 by 900, so the 16.0 / 9 given with each photo is its true shape.
// Change one and the other has to follow.
QByteArray previewShotPhoto(QColor top, QColor bottom) {
    return shotPhotoJpeg(QSize(1600, 900), top, bottom, QPointF(1000, 600), QSizeF(260, 170), 150);
}

// A launch film's board: an idea, a moodboard, a note and two scenes of
// shots, some with frames, one must-have and done, one blank.
Board previewShotBoard(Storage& store) {
    // Each call writes a new picture into the store at once, before the board that refers to it is
    // saved, and keeps the name the store gives back.
    const auto photo = [&](QColor top, QColor bottom, double aspect) {
        return MediaItem(QUuid::createUuid(), store.saveMedia(previewShotPhoto(top, bottom), QStringLiteral("jpg")),
                         aspect, std::nullopt, false);
    };
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind Ferries"),
            LayoutKind::blank, Date::now());
    BoardSection idea(QUuid::createUuid(), SectionKind::idea, QStringLiteral("The idea"), {},
                      TextMap{{QStringLiteral("body"), QStringLiteral("One morning at the harbour, told by the people who open it.")}});
    BoardSection mood(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"),
                      {photo(QColor(0x6C, 0x9B, 0xC2), QColor(0x35, 0x4F, 0x5E), 16.0 / 9),
                       photo(QColor(0xD9, 0x7B, 0x4A), QColor(0x2B, 0x36, 0x4A), 16.0 / 9)});
    b.sections = {idea, mood};
    FreeCard note(QUuid::createUuid(), FreeKind::note, 200, 1300, 260,
                  QStringLiteral("Call time 05:30 at the north quay."));
    b.free = {note};
    // The scenes are addressed by index further down, so the list has to start empty whatever the
    // new board came with.
    b.scenes.clear();
    // One list for each scene, four shots and three. The empty string is the blank shot: it gets
    // no talent either, so it stays as blankShot made it.
    const QStringList summaries[] = {
        {QStringLiteral("Sunrise over the quay, the first ferry pulling in"), QStringLiteral("Deckhand throws the line"),
         QString(), QStringLiteral("Close on the captain's hands at the wheel")},
        {QStringLiteral("Passengers board in the blue hour"), QStringLiteral("Drone pull-back over the harbour mouth"),
         QStringLiteral("Kiosk owner lifts the shutters")},
    };
    // The index also picks the texts: 0 gives Arrival, North quay and Day 1, and 1 gives Boarding,
    // Terminal B and Day 2.
    for (int s = 0; s < 2; ++s) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = s ? QStringLiteral("Boarding") : QStringLiteral("Arrival");
        scene.location = s ? QStringLiteral("Terminal B") : QStringLiteral("North quay");
        scene.day = QStringLiteral("Day %1").arg(s + 1);
        for (const QString& summary : summaries[s]) {
            Shot shot = Board::blankShot();
            shot.summary = summary;
            if (!summary.isEmpty()) shot.talent = QStringLiteral("Mara Holt \u00b7 Size 10");
            scene.shots.push_back(shot);
        }
        b.scenes.push_back(scene);
    }
    // These indexes follow the order of the summaries: scenes[1].shots[1] is the drone pull-back,
    // hence its drone movement and extra wide framing. Reordering the summaries means moving these
    // too.
    b.scenes[0].shots[0].frame = photo(QColor(0xF2, 0xB8, 0x6A), QColor(0x3A, 0x4F, 0x6E), 16.0 / 9);
    b.scenes[0].shots[0].mustHave = true;
    b.scenes[0].shots[1].frame = photo(QColor(0x9A, 0xC4, 0xD8), QColor(0x2E, 0x3A, 0x44), 16.0 / 9);
    b.scenes[0].shots[1].done = true;
    b.scenes[1].shots[1].frame = photo(QColor(0x4C, 0x7A, 0x9E), QColor(0x1E, 0x2E, 0x3A), 16.0 / 9);
    b.scenes[1].shots[1].movement = Movement::drone;
    b.scenes[1].shots[1].framing = Framing::extraWide;
    // Done once both scenes are in place, so the numbering runs over all seven shots.
    ShotList::renumber(b.scenes);
    b.showShotList = true;
    return b;
}

// A null image is the sign of a failed drawing, so callers pass it on without checking and the
// report is made here. The label takes the picture's own size, so nothing is scaled or cut, and it
// lives only until this returns.
void previewShotSaveImage(const QImage& picture, const QString& state,
                          const std::function<void(QWidget&, const QString&)>& save) {
    if (picture.isNull()) {
        QTextStream(stderr) << state << ": nothing was drawn\n";
        return;
    }
    QLabel label;
    label.setPixmap(QPixmap::fromImage(picture));
    label.resize(picture.size());
    label.show();
    settle();
    save(label, state);
}

}  // namespace preview_shots
}  // namespace

void previewStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace preview_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board b = previewShotBoard(*store);
    store->saveBoards({b});
    WendleModel m(store);
    {
        // The window lives in a block of its own, so it is gone before the drawings below are
        // made; the model outlives it and serves both.
        WendleRootView root(m);
        root.resize(1200, 760);
        root.show();
        m.setScreen(WendleModel::Screen::board(b.id));
        settle();
        m.printing().setClientPreview(b.id);
        settleEasing();
        settleEasing();
        save(root, "preview-board" + suffix);
        auto* preview = root.findChild<ClientPreview*>();
        if (preview && preview->shotListChoice()) {
            preview->shotListChoice()->click();
            // The click only starts the sheets; print() stays empty until they are made, and a
            // picture taken earlier would lack them.
            spinUntil([&] { return preview->sheets()->print().has_value(); });
            settle();
            save(root, "preview-shotlist" + suffix);
        }
        // Closes the preview through the model while the window is still there to follow it.
        m.printing().setClientPreview(std::nullopt);
        settle();
    }
    Drawings drawings;
    ShotListPaper::install(drawings, m);
    const Drawings::PaperBytes pdf = drawings.shotListPDF(b.id);
    spinUntil([&] { return pdf.isFinished(); });
    // A finished future may hold no result, and asking it for one is not allowed, so the count is
    // checked before the bytes.
    if (pdf.resultCount() && pdf.result().bytes) {
        QFile file(dir.filePath(QStringLiteral("shots.pdf")));
        if (file.open(QIODevice::WriteOnly)) file.write(*pdf.result().bytes);
        file.close();
        const QString prefix = dir.filePath(QStringLiteral("shots"));
        // At 144 dots an inch each PDF point becomes two pixels, so a page 595 points wide gives
        // about 1190. With -singlefile only the first page is drawn and no page number is added to
        // the name, which is why shots.png can be read next. If pdftoppm is not installed, the
        // image is null and is reported as not drawn.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), file.fileName(), prefix});
        previewShotSaveImage(QImage(prefix + QStringLiteral(".png")), "preview-shotlist-page" + suffix, save);
    } else {
        QTextStream(stderr) << "preview-shotlist-page: the PDF was not made\n";
    }
    const Drawings::Bytes jpeg = drawings.shotListPreviewJPEG(b.id);
    spinUntil([&] { return jpeg.isFinished(); });
    previewShotSaveImage(jpeg.resultCount() && jpeg.result() ? QImage::fromData(*jpeg.result(), "JPG") : QImage(),
                         "preview-shotlist-picture" + suffix, save);
}
