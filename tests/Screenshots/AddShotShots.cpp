/*
 * Builds a board in a temporary store, opens the add-shot sheet on it in a real root window, and
 * hands the sheet to the save callback in five states. Each state function makes its own scene and
 * window, so no draft or picked photo carries over to the next. Control runs on one thread: the
 * code changes the model or sends an event, then runs the event loop for a while so that the
 * interface catches up before the save. The draft is cleared at the end, while window and model
 * are both still alive.
 */
#include "AddShotShots.h"
#include "ShotStore.h"

#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/AddShot/AddShotPictureGrid.h"
#include "WendleUI/AddShot/AddShotSheet.h"
#include "WendleUI/AddShot/AddShotWell.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/FlowChip.h"
#include "WendleUI/Small/FlowChips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace add_shot_shots {

using namespace wendle;

// Runs the event loop for the whole time given, with no early return, so timers, animations and
// queued results get their turn. The short sleep keeps the loop from using a full processor core.
void settleAddShotFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// A still of a street in a few flat colours, told apart by `n`.
QByteArray streetStill(int n, const char* format) {
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter p(&image);
    // Six skies serve nine pictures, so n = 6 has the sky of n = 0 again. The two still differ,
    // because the disc moves 40 pixels left for each n: its centre is at x = 500 for 0 and at 260
    // for 6.
    const QColor skies[] = {QColor(0x9C, 0xC3, 0xE0), QColor(0xF2, 0xB8, 0x8C), QColor(0x6B, 0x7F, 0x99),
                            QColor(0xE8, 0xD5, 0xA9), QColor(0x3E, 0x4A, 0x5E), QColor(0xC9, 0x8E, 0x9B)};
    p.fillRect(image.rect(), skies[n % 6]);
    p.fillRect(0, 220, 640, 140, QColor(0x4A, 0x44, 0x3E));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x2F, 0x36));
    // The remainders keep the shift below 40 pixels across and 80 down. For n = 4 the first block
    // starts at x = 40 + 28 = 68 and y = 90 + 44 = 134. The rightmost edge stays below 640.
    for (int i = 0; i < 5; ++i) p.drawRect(40 + i * 120 + (n * 17) % 40, 90 + (i * 37 + n * 11) % 80, 70, 220);
    p.setBrush(QColor(0xF7, 0xE3, 0xB0));
    p.drawEllipse(QPointF(500 - n * 40, 70), 26, 26);
    // Painting has to be finished before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct AddShotScene {
    // Declared first and so destroyed last: the store's files lie in this folder and must outlast
    // the model that uses them.
    QTemporaryDir dir;
    std::unique_ptr<WendleModel> model;
    Board board{QUuid::createUuid(), QStringLiteral("Runner launch film"), QString(), LayoutKind::blank, Date::now()};

    AddShotScene(int scenes, int pictures) {
        auto store = shotStore(dir);
        BoardSection refs(QUuid::createUuid(), SectionKind::references, QStringLiteral("References"));
        for (int i = 0; i < pictures; ++i)
            refs.items.emplace_back(QUuid::createUuid(), store->saveMedia(streetStill(i, "JPG"), "jpg"), 16.0 / 9,
                                    std::nullopt, false);
        board.sections = {refs};
        // Leaves exactly the number of scenes asked for, whatever a new board starts with.
        board.scenes.clear();
        const QString titles[] = {QStringLiteral("Kerb at dawn"), QStringLiteral("Kitchen"), QStringLiteral("Finish line")};
        for (int i = 0; i < scenes; ++i) {
            ShotScene s;
            s.id = QUuid::createUuid();
            s.title = titles[i % 3];
            board.scenes.push_back(s);
        }
        // The board is saved before the model is made, so the model starts from a store that
        // already holds it.
        store->saveBoards({board});
        model = std::make_unique<WendleModel>(store);
    }
    AddShotSheet* open(WendleRootView& root, std::int64_t scene) {
        root.resize(1280, 900);
        root.show();
        model->setScreen(WendleModel::Screen::board(board.id));
        settleAddShotFor(100);
        // The board's screen is set and settled first, since the sheet is presented over it. The
        // longer wait after this gives the sheet time to appear.
        model->shots().setAddShot(AddShotDraft(board.id, scene));
        settleAddShotFor(600);
        // Null when nothing, or something other than the add-shot sheet, is presented; callers
        // check this and then save no picture.
        return qobject_cast<AddShotSheet*>(root.presenter().presented());
    }
};

void draftStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    AddShotScene scene(1, 0);
    // The window refers to the model inside the scene, so it is declared after it and goes first.
    WendleRootView root(*scene.model);
    if (AddShotSheet* sheet = scene.open(root, 0)) save(*sheet, QStringLiteral("add-shot-new-draft") + suffix);
    scene.model->shots().setAddShot(std::nullopt);
    settleAddShotFor(100);
}

void pictureStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    AddShotScene scene(3, 9);
    WendleRootView root(*scene.model);
    AddShotSheet* sheet = scene.open(root, 1);
    if (!sheet) return;
    sheet->summaryField()->setText(QStringLiteral("Runner laces up on the kerb"));
    sheet->framingChips()->chip(QStringLiteral("Close-up"))->click();
    sheet->movementChips()->chip(QStringLiteral("Gimbal"))->click();
    AddShotPictureGrid& grid = *sheet->pictureGrid();
    // Emits the grid's own signal in place of a mouse click, so the result doesn't depend on where
    // the cells are laid out.
    emit grid.picked(2);
    // The thumbnails come in from the picture pool.
    QDeadlineTimer deadline(5000);
    // One round runs before the pending count is read, so a zero from before the grid has asked
    // for its covers doesn't end the wait. After five seconds the picture is saved with whatever
    // has arrived.
    do settleAddShotFor(100);
    while (grid.covers().pending() > 0 && !deadline.hasExpired());
    settleAddShotFor(200);
    save(*sheet, QStringLiteral("add-shot-three-scenes-pictures") + suffix);
    scene.model->shots().setAddShot(std::nullopt);
    settleAddShotFor(100);
}

void wellStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    AddShotScene scene(2, 0);
    WendleRootView root(*scene.model);
    AddShotSheet* sheet = scene.open(root, 0);
    if (!sheet) return;
    // Switches the sheet to its upload source; the well is fetched only after this has settled.
    sheet->uploadSource()->click();
    settleAddShotFor(100);
    AddShotWell& well = *sheet->well();
    QMimeData data;
    const QString still = scene.dir.path() + QStringLiteral("/kerb.jpg");
    QFile file(still);
    if (file.open(QIODevice::WriteOnly)) file.write(streetStill(4, "JPG"));
    // Closed before the drag so that the whole photo is on disk when the well reads it.
    file.close();
    data.setUrls({QUrl::fromLocalFile(still)});
    QDragEnterEvent enter(well.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Sent straight to the well, without a drag by the window system. No leave event follows, so
    // the hover look is still there when the picture is saved, and the drop then continues the
    // same drag.
    QApplication::sendEvent(&well, &enter);
    settleAddShotFor(50);
    save(*sheet, QStringLiteral("add-shot-upload-drag-hover") + suffix);
    QDropEvent dropped(well.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&well, &dropped);
    QDeadlineTimer deadline(5000);
    do settleAddShotFor(50);
    while (!well.thumbnailSettled() && !deadline.hasExpired());
    settleAddShotFor(100);
    save(*sheet, QStringLiteral("add-shot-upload-thumbnail") + suffix);
    scene.model->shots().setAddShot(std::nullopt);
    settleAddShotFor(100);
}

// A feature film's scenes: their chips scroll in their row and the sheet keeps to the screen.
void manySceneStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    // Scene 120 of 140 lies far along the row, so its chip can only be seen if the row has
    // scrolled to it. Titles repeat every three scenes.
    AddShotScene scene(140, 3);
    WendleRootView root(*scene.model);
    if (AddShotSheet* sheet = scene.open(root, 120)) save(*sheet, QStringLiteral("add-shot-many-scenes") + suffix);
    scene.model->shots().setAddShot(std::nullopt);
    settleAddShotFor(100);
}

}  // namespace add_shot_shots
}  // namespace

void addShotStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace add_shot_shots;
    draftStates(suffix, save);
    pictureStates(suffix, save);
    manySceneStates(suffix, save);
    wellStates(suffix, save);
}
