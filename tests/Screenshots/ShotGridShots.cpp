/*
 * Fills a temporary store with two boards and their pictures, opens the root view on it and saves
 * the shot grid at two zooms, with a focused frame, while typing and read-only. It then saves the
 * dialog for picking a shot's image in three states. The boards must be stored before the model is
 * made. Later steps change only the model, and the local boards serve to look up ids. Focus, sheet
 * and pick are each cleared before the next scene.
 */
#include "ShotGridShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleCore/Layout/ShotGridKeys.h"

#include <QDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace {
namespace shot_grid_shots {

using namespace wendle;

// A stored picture that reads as a photo: a sky over ground.
MediaItem storedFrame(Storage& store, const QString& name, QColor sky, QColor ground, QSize size) {
    QImage photo(size, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient fall(0, 0, 0, size.height());
    // The stops at 0.6 and 0.61 are almost on top of each other, so the gradient breaks there like
    // a horizon instead of blending sky into ground.
    fall.setColorAt(0, sky);
    fall.setColorAt(0.6, sky.lighter(140));
    fall.setColorAt(0.61, ground);
    fall.setColorAt(1, ground.darker(150));
    p.fillRect(photo.rect(), fall);
    // Painting has to end before the image is written. The file and the returned item use the same
    // name, which ties the item to its picture.
    p.end();
    photo.save(store.url(name), "JPEG");
    // The ratio is worked out in floating point: 900 by 600 gives 1.5, where whole numbers would
    // give 1.
    return MediaItem(QUuid::createUuid(), name, double(size.width()) / size.height(), std::nullopt, false);
}

Shot gridShotOf(const QString& summary, std::optional<MediaItem> frame) {
    Shot shot = Board::blankShot();
    shot.summary = summary;
    shot.frame = std::move(frame);
    return shot;
}

}  // namespace shot_grid_shots
}  // namespace

void shotGridStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace shot_grid_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    // The media folder must exist before the first frame is stored, since saving an image does not
    // create folders.
    QDir().mkpath(store->mediaFolder());
    Board b(QUuid::createUuid(), QStringLiteral("Harbour film"), QString(), LayoutKind::blank, Date::now());
    BoardSection grid(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"));
    grid.x = 40;
    grid.y = 260;  // below the board's title
    grid.width = 1100;
    grid.height = 760;
    BoardSection mood(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"));
    mood.x = 1180;
    mood.y = 260;
    mood.width = 520;
    mood.height = 400;
    mood.items = {storedFrame(*store, "mood-a.jpg", QColor(0x6C, 0x9B, 0xC2), QColor(0x35, 0x4F, 0x5E), {900, 600}),
                  storedFrame(*store, "mood-b.jpg", QColor(0xD9, 0x7B, 0x4A), QColor(0x2B, 0x36, 0x4A), {900, 600})};
    b.sections = {grid, mood};
    MediaItem cropped = storedFrame(*store, "frame-c.jpg", QColor(0x3A, 0x6E, 0xA5), QColor(0x4B, 0x5D, 0x3A), {1200, 800});
    cropped.edits = PictureEdits(0, false, std::vector<double>{0.2, 0.0, 0.5, 1.0});
    // The first scene mixes a plain frame, a cropped one and a shot with neither frame nor text;
    // the second has no name. The grid so shows filled and empty places side by side.
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay at dawn"), {}, {},
                          {gridShotOf(QStringLiteral("Hands pull the rope taut"),
                                      storedFrame(*store, "frame-a.jpg", QColor(0x9C, 0xB8, 0xD0), QColor(0x5A, 0x4A, 0x3A), {1200, 900})),
                           gridShotOf(QStringLiteral("The boat leaves the quay, wide, the town behind it"), cropped),
                           gridShotOf(QString(), std::nullopt)}},
                ShotScene{QUuid::createUuid(), QString(), {}, {},
                          {gridShotOf(QStringLiteral("Gulls over the harbour wall"), std::nullopt)}}};
    // Numbering comes before saving, so the stored shots already carry their numbers.
    ShotList::renumber(b.scenes);
    Board bare(QUuid::createUuid(), QStringLiteral("No pictures yet"), QString(), LayoutKind::blank, Date::now());
    bare.sections = {grid};
    // The section is a copy of the first board's grid, so it gets an id of its own; otherwise two
    // boards would hold sections with the same id.
    bare.sections[0].id = QUuid::createUuid();
    bare.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Kitchen"), {}, {}, {gridShotOf(QString(), std::nullopt)}}};
    ShotList::renumber(bare.scenes);
    store->saveBoards({b, bare});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 860);
    root.show();
    m.setScreen(WendleModel::Screen::board(b.id));
    auto* canvas = root.findChild<BoardCanvas*>();
    // Sets zoom and camera together, then waits for the pictures. At half zoom the camera's x is
    // 870, midway between the grid's left edge at 40 and the moodboard's right edge at 1180 + 520
    // = 1700.
    const auto shown = [&](double zoom) {
        m.setZoom(zoom);
        m.setCamera({zoom < 1 ? 870.0 : 600.0, zoom < 1 ? 780.0 : 660.0});
        // The pictures' copies are made off the GUI thread: the scene asks for
        // them as it paints, and paints again once they have all landed.
        settle();
        if (canvas) spinUntil([&] { return canvas->boardScene().covers().pending() == 0; });
        for (int i = 0; i < 30; ++i) settle();
    };
    shown(1);
    save(root, "shot-grid" + suffix);
    shown(0.5);
    save(root, "shot-grid-half" + suffix);
    shown(1);
    // This refers to the local board, not the model's copy. The summary changed further down does
    // not reach it, but the id is the same in both.
    const Shot& first = b.scenes[0].shots[0];
    m.setActiveBox(ActiveBox{grid.id, ShotGridKeys::frameKey(first.id), false});
    shown(1);
    save(root, "shot-grid-frame-focus" + suffix);
    // The third shot has no summary, so typing is shown in an empty box.
    m.setActiveBox(ActiveBox{grid.id, ShotGridKeys::shotKey(b.scenes[0].shots[2].id), true});
    shown(1);
    save(root, "shot-grid-typing" + suffix);
    m.setActiveBox(std::nullopt);
    if (canvas) {
        canvas->boardScene().showSheet(m.boardHandle(b.id));
        shown(1);
        save(root, "shot-grid-read-only" + suffix);
        // The read-only sheet is taken off again so that the scene goes back to the model's own
        // board.
        canvas->boardScene().showSheet(nullptr);
    }
    // Gives the dialog time to appear and saves it only if the presenter has one, so a pick that
    // opens nothing leaves no picture.
    const auto sheet = [&](const QString& name) {
        for (int i = 0; i < 30; ++i) settle();
        if (QDialog* dialog = root.presenter().presented()) save(*dialog, name + suffix);
    };
    m.shots().setShotImagePick(ShotImagePick(b.id, first.id, 4.0 / 3.0));
    sheet(QStringLiteral("shot-image-pick"));
    m.shots().setShotImagePick(std::nullopt);
    settle();
    // A shot described at length: the subtitle keeps to its one line.
    m.shots().updateShot(first.id, b.id, [](Shot& s) {
        s.summary = QStringLiteral("Hands pull the rope taut as the boat swings off the quay, gulls lifting from the "
                                   "nets behind, the whole harbour waking in the first light");
    });
    m.shots().setShotImagePick(ShotImagePick(b.id, first.id, 4.0 / 3.0));
    sheet(QStringLiteral("shot-image-pick-long"));
    m.shots().setShotImagePick(std::nullopt);
    settle();
    // The second board has no moodboard and no frames, so the pick opened on it has no board
    // pictures to offer.
    m.setScreen(WendleModel::Screen::board(bare.id));
    settle();
    m.shots().setShotImagePick(ShotImagePick(bare.id, bare.scenes[0].shots[0].id, 4.0 / 3.0));
    sheet(QStringLiteral("shot-image-pick-empty"));
    m.shots().setShotImagePick(std::nullopt);
    settle();
}
