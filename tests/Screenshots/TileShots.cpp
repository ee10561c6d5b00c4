/*
 * Paints five pictures into a temporary store, puts them in one references section and saves a
 * lone canvas in three states. The first is at rest with one tile selected, the second has a drag
 * written straight into the scene's drag state, and the third is a real group drag made of mouse
 * events sent to the viewport. All three share one model and canvas, so each state is cleared
 * before the next is set up. A fixed wait comes before each save to give the pictures time to
 * arrive.
 */
#include "TileShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace tile_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

// Lets the pictures' scaled copies come in.
void waitForCopies() {
    // No condition is tested, so this takes the full 1.5 seconds each time; the four calls below
    // add at least 6 seconds to a run. processEvents() returns early when nothing is pending, and
    // the short sleep then keeps the loop from spinning and leaves time to other threads.
    QDeadlineTimer deadline(1500);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The disc is placed by proportion, so it suits any shape of picture: at 600 by 400 its centre is
// (420, 140) and its radius 72.
QByteArray photo(QColor from, QColor to, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, from);
    sky.setColorAt(1, to);
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.35), size.height() * 0.18, size.height() * 0.18);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}

}  // namespace tile_shots
}  // namespace

void tileStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace tile_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    // Stores a new file and makes a new id at each call. The cast keeps the ratio from being cut
    // to a whole number: 640 by 360 gives about 1.78, where integer division would give 1.
    const auto item = [&](QColor a, QColor b, QSize size) {
        return MediaItem(QUuid::createUuid(), store->saveMedia(photo(a, b, size), QStringLiteral("jpg")),
                         double(size.width()) / size.height(), {}, false);
    };
    MediaItem gif = item(QColor(0x2E, 0x5E, 0x8E), QColor(0xE8, 0xB0, 0x6A), {600, 400});
    // The stored file is still a JPEG; just the flag makes this item a loop.
    gif.isLoop = true;
    MediaItem captioned = item(QColor(0x1F, 0x3A, 0x2E), QColor(0x9A, 0xC0, 0x8A), {400, 500});
    captioned.caption = QStringLiteral("Fog on the quay at first light, long lens from the far pier");
    MediaItem frame = item(QColor(0x55, 0x2A, 0x1E), QColor(0xF0, 0xC0, 0x90), {640, 360});
    frame.time = 75.6;
    frame.caption = QStringLiteral("The reveal");
    const MediaItem cover = item(QColor(0x20, 0x20, 0x38), QColor(0x70, 0x90, 0xC0), {500, 500});
    const MediaItem plain = item(QColor(0x6A, 0x60, 0x50), QColor(0xD8, 0xD0, 0xC0), {600, 400});

    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::blank,
            Date::now());
    // The list takes copies of the items, so flags, captions and times must be set before this
    // point to reach the board.
    BoardSection refs(QUuid::createUuid(), SectionKind::references, QStringLiteral("References"),
                      {gif, captioned, frame, cover, plain});
    // In the board's default row, under the title's band.
    refs.x = SectionRow::firstX;
    refs.y = SectionRow::defaultY;
    refs.width = 900;
    refs.height = 520;
    b.sections = {refs};
    b.scenes.clear();
    b.cover = cover.id;
    store->saveBoards({b});
    WendleModel model(store);
    model.setScreen(WendleModel::Screen::board(b.id));
    BoardCanvas canvas(model);
    canvas.resize(1100, 700);
    canvas.show();
    canvas.showBoard(b.id);
    model.setZoom(1);
    model.setCamera({610, 430});
    model.setSelection(plain.id);
    waitForCopies();
    save(canvas, "tiles-badges" + suffix);

    // The plain picture lifted out and carried to the right of the section.
    PictureTile* tile = canvas.boardScene().pictureTile(plain.id);
    // Set directly, without a mouse, so the section itself is not edited. The ghost takes its size
    // from the tile it was lifted from.
    canvas.boardScene().dragState().setPicture(PictureDrag{plain, Point{960, 696}, tile->size()});
    waitForCopies();
    save(canvas, "tiles-drag-ghost" + suffix);
    canvas.boardScene().dragState().setPicture(std::nullopt);

    // The cover and the plain picture marked and dragged together by the plain
    // one: both float moved by the drag, their tiles faded in place.
    model.setSelection(std::nullopt);
    model.setMarked({cover.id, plain.id});
    waitForCopies();
    // The tile fetched for the ghost is used again, so the scene must still hold that same object
    // here. The point is in the viewport's coordinates, which the events below need.
    const QPointF from = canvas.mapFromScene(tile->sceneBoundingRect().center());
    // Follows Qt's rule for mouse events: a move names no button as its cause but reports the left
    // one as held, while a release names the left button and reports none held.
    const auto mouse = [&](QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.viewport(), &event);
    };
    mouse(QEvent::MouseButtonPress, from);
    // Moves in four steps, to offsets (45, 30), (90, 60), (135, 90) and (180, 120). The picture is
    // taken with the button still down.
    for (int step = 1; step <= 4; ++step) mouse(QEvent::MouseMove, from + QPointF(step * 45, step * 30));
    waitForCopies();
    save(canvas, "tiles-group-drag" + suffix);
    // Releases at the last move's point, after the save, so the drag is over before the canvas
    // goes away.
    mouse(QEvent::MouseButtonRelease, from + QPointF(180, 120));
    settle();
}
