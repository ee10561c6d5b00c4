/*
 * Saves the trash sheet of three boards, then a card colour menu and the shared colour panel. The
 * boards are written to a temporary store before the model is made over it, and the full one's
 * trash is built by fullTrash(), which puts its picture file in that same store. For each board
 * the model is asked to open the trash, the sheet is fetched from the root view's presenter, and
 * the trash is closed again before the next. The colour menu and panel need neither model nor
 * store.
 */
#include "TrashShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/TrashSheet.h"
#include "WendleUI/Colours/CardColourItems.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QBuffer>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace trash_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// Lets the picture pool's copies land.
void settleTrashFor(int ms) {
    // Runs for the whole of `ms`, whatever has arrived by then. The sleep gives other threads time
    // between rounds of events.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Fills the image with the top colour, then paints rows 140 to 239 over it, which leaves a hard
// horizon.
QByteArray picture(const QColor& top, const QColor& bottom) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(top);
    for (int y = 140; y < 240; ++y)
        for (int x = 0; x < 320; ++x) image.setPixelColor(x, y, bottom);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TrashItem trashed(double daysAgo) {
    TrashItem t;
    t.id = QUuid::createUuid();
    // Goes one minute further back than asked, so the count of whole days does not fall just
    // short: 3 gives 259,260 seconds, slightly over three days. The value 0.05 gives 4,380
    // seconds, or 73 minutes.
    t.deleted = Date::now().addingSeconds(-daysAgo * 86400 - 60);
    return t;
}

// Items run from the oldest to the newest, and each holds either a card or a picture. `mood` must
// be the id of a section on the board that receives the list, since the sky picture names it as
// its section.
std::vector<TrashItem> fullTrash(Storage& store, const QUuid& mood) {
    std::vector<TrashItem> items;
    TrashItem note = trashed(12);
    note.card = FreeCard(QUuid::createUuid(), FreeKind::note, 0, 0, std::nullopt, "Bring the long lens\nand two spare batteries");
    items.push_back(note);
    TrashItem sky = trashed(6);
    sky.picture = MediaItem(QUuid::createUuid(), store.saveMedia(picture(QColor(0x8F, 0xB8, 0xDE), QColor(0x3A, 0x5A, 0x40)), "png"),
                            4.0 / 3, std::nullopt, false);
    sky.section = mood;
    items.push_back(sky);
    TrashItem shot = trashed(3);
    shot.card = FreeCard(QUuid::createUuid(), FreeKind::shot, 0, 0, std::nullopt, QString(), "Shot 7");
    // Fills the shot before its summary is written through it; until then the item holds only the
    // card.
    shot.shot = Shot{};
    shot.shot->summary = QStringLiteral("Quay at first light, long lens");
    items.push_back(shot);
    TrashItem link = trashed(1);
    link.card = FreeCard(QUuid::createUuid(), FreeKind::link, 0, 0, std::nullopt, QString(), "Location scout notes");
    items.push_back(link);
    TrashItem gone = trashed(0.05);
    // This file name is never saved to the store, and the section id below is new and matches no
    // section: a picture with neither its file nor its old place.
    gone.picture = MediaItem(QUuid::createUuid(), QStringLiteral("missing.jpg"), 1.5, std::nullopt, false);
    gone.section = QUuid::createUuid();
    items.push_back(gone);
    return items;
}

}  // namespace trash_shots
}  // namespace

void trashAndColourStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace trash_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    Board full(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::blank, Date::now());
    full.sections.push_back(BoardSection(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard")));
    full.trash = fullTrash(*store, full.sections.front().id);
    Board empty(QUuid::createUuid(), QStringLiteral("Empty"), QString(), LayoutKind::blank, Date::now());
    // On the other computer: its trash is only listed here.
    Board away = full;
    // The copy brings the full board's sections and trash with it, so it needs an id of its own to
    // be a separate board in the store.
    away.id = QUuid::createUuid();
    away.away = BoardAway{Date::now()};
    store->saveBoards({full, empty, away});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 800);
    root.show();
    m.setScreen(WendleModel::Screen::board(full.id));
    settle();
    for (const auto& [board, name] :
         {std::pair{empty.id, "trash-empty"}, std::pair{full.id, "trash-full"}, std::pair{away.id, "trash-away"}}) {
        m.setScreen(WendleModel::Screen::board(board));
        settle();
        m.trash().setTrashFor(board);
        // Comparing with a QString compares the text, not the pointers. The empty board has no
        // pictures to wait for, so 100 ms is enough there.
        settleTrashFor(name == QStringLiteral("trash-empty") ? 100 : 1500);
        if (QDialog* sheet = root.presenter().presented()) save(*sheet, name + suffix);
        // Closed before the next round, so that presented() does not hand back this board's sheet
        // under another name.
        m.trash().setTrashFor(std::nullopt);
        settle();
    }

    QMenu menu;
    CardColourItems::addTo(&menu, QStringLiteral("sage"), [](const std::optional<QString>&) {});
    menu.adjustSize();
    save(menu, "card-colour-items" + suffix);

    ColourPanel::shared().open(ColourRequest{QStringLiteral("Card colour"), QStringLiteral("#D8E6D3"), std::nullopt, {}});
    settle();
    save(*ColourPanel::shared().dialog(), "colour-panel" + suffix);
    // The panel is shared and outlives this function, so it is hidden here rather than destroyed.
    ColourPanel::shared().dialog()->hide();
}
