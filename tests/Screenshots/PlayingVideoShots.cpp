/*
 * Makes short movies with ffmpeg, puts them on one board beside a video card without a file and
 * one whose file is junk, and shows the board in a real window. It then steers the hero's player
 * with mouse events sent to the canvas and with its play control, saving the window after each
 * change. The states are one continuous run: each starts with the pointer and playback where the
 * one before left them, so their order matters. Waiting goes through the event loop, since a plain
 * sleep would stop the window from updating.
 */
#include "PlayingVideoShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"
#include "WendleUI/VideoPlayer/VideoBarItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>

namespace {
namespace playing_video_shots {

using namespace wendle;

// The movie is drawn by ffmpeg's lavfi input, so no media has to be kept with the tests; -y stops
// it from asking before it overwrites. The path comes back whether or not ffmpeg ran, so without
// the program the card simply points at a file that isn't there.
QString shotMovie(const QTemporaryDir& dir, const QString& name, const QString& source) {
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-c:v",
                                            "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    ffmpeg.waitForFinished(120000);
    return path;
}

// Length and shape are stated by the caller and not read from the file, so this also works for a
// path with nothing behind it. They have to agree with the ffmpeg source: d=20 goes with 20
// seconds, and 960x540 and 640x360 are both 16:9.
HeroVideo shotVideo(const QString& path, double seconds) {
    HeroVideo v;
    v.path = path;
    v.name = QFileInfo(path).fileName();
    v.duration = seconds;
    v.aspect = 16.0 / 9;
    return v;
}

// The event loop for a while, so the players show their pictures.
void playFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The point is given in scene coordinates and turned into the viewport's, because a graphics view
// takes its mouse events there. A move carries no button, a press names the left one as held, and
// a release names it but no longer holds it, as Qt reports real clicks.
void mouseAt(BoardCanvas& canvas, QEvent::Type type, QPointF scenePoint) {
    const QPointF at = canvas.viewportPoint(Point{scenePoint.x(), scenePoint.y()});
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &event);
}

}  // namespace playing_video_shots
}  // namespace

void playingVideoStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace playing_video_shots;
    // Declared first so that it is destroyed last: the window, the model and the store all go
    // before the folder with their files is deleted.
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const HeroVideo hero = shotVideo(shotMovie(dir, "Harbour dawn.mp4", "testsrc2=s=960x540:r=25:d=20"), 20);
    const HeroVideo card = shotVideo(shotMovie(dir, "Pier walk.mp4", "smptebars=s=640x360:r=25:d=8"), 8);
    const HeroVideo gone = shotVideo(dir.filePath("On the card.mov"), 12);
    // This file exists but holds 4096 equal bytes and no movie, unlike the .mov above, which is
    // never written. That gives the two cards different failures.
    QFile broken(dir.filePath("Broken take.mp4"));
    if (broken.open(QIODevice::WriteOnly)) broken.write(QByteArray(4096, 'v'));
    broken.close();
    Board b(QUuid::createUuid(), QStringLiteral("Harbour film"), QString(), LayoutKind::blank, Date::now());
    b.sections = {BoardSection(QUuid::createUuid(), SectionKind::hero, QStringLiteral("Hero video"))};
    b.sections[0].width = 760;
    b.sections[0].height = 470;
    b.setHeroVideos({hero});
    FreeCard played(QUuid::createUuid(), FreeKind::video, 1000, 120, 320);
    played.video = card;
    FreeCard missing(QUuid::createUuid(), FreeKind::video, 1000, 330, 320);
    missing.video = gone;
    FreeCard damaged(QUuid::createUuid(), FreeKind::video, 1000, 540, 320);
    damaged.video = shotVideo(broken.fileName(), 6);
    // A column holding a playing video card above a note.
    FreeCard column(QUuid::createUuid(), FreeKind::column, 1360, 120, 340);
    column.title = QStringLiteral("Selects");
    FreeCard held(QUuid::createUuid(), FreeKind::video, 0, 0, 316);
    // Cards in a column stay in the board's one flat list; the parent id alone ties them to it.
    held.parent = column.id;
    held.video = card;
    FreeCard note(QUuid::createUuid(), FreeKind::note, 0, 0, 316, QStringLiteral("Open on the pier, then the harbour at dawn."));
    note.parent = column.id;
    b.free = {played, missing, damaged, column, held, note};
    store->saveBoards({b});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 860);
    root.show();
    m.setScreen(WendleModel::Screen::board(b.id));
    playFor(1500);
    auto* view = qobject_cast<BoardView*>(root.shownPage());
    if (!view) return;
    BoardCanvas& canvas = *view->canvas();
    HeroVideoBox* box = canvas.boardScene().heroBoxes().box("video:" + hero.path);
    PlayingVideoItem* item = box ? box->video() : nullptr;
    // Without a hero player there is nothing to steer, so the function ends here with no picture
    // saved.
    if (!item || !item->control()) return;
    // A point 40 units above and left of the item, so outside it; kept in scene coordinates to be
    // used again after each hover.
    const QPointF away = item->mapToScene(QPointF(-40, -40));
    mouseAt(canvas, QEvent::MouseMove, away);
    playFor(600);
    save(root, "video-hero-playing" + suffix);

    mouseAt(canvas, QEvent::MouseMove, item->mapToScene(item->boundingRect().center()));
    playFor(600);
    save(root, "video-bar-over" + suffix);

    item->control()->togglePlay();
    mouseAt(canvas, QEvent::MouseMove, away);
    playFor(400);
    save(root, "video-paused" + suffix);
    // Undoes the toggle above, so the scrubbing below starts from the same play state as the first
    // picture.
    item->control()->togglePlay();

    mouseAt(canvas, QEvent::MouseMove, item->mapToScene(item->boundingRect().center()));
    settle();
    VideoBarItem* bar = item->bar();
    // The point lies 40 % along the track: with a track from 20 and 600 wide, x would be 20 + 240
    // = 260 in the bar's own coordinates.
    const QPointF track = bar->mapToScene(QPointF(bar->trackRect().left() + bar->trackRect().width() * 0.4, 16));
    // The press is left open while the picture is taken, and the release follows only after the
    // save, so the drag is still under way in it.
    mouseAt(canvas, QEvent::MouseButtonPress, track);
    playFor(400);
    save(root, "video-scrubbing" + suffix);
    mouseAt(canvas, QEvent::MouseButtonRelease, track);
    mouseAt(canvas, QEvent::MouseMove, away);
    playFor(5500);  // the missing file is tried again meanwhile, and stays missing
    save(root, "video-notices" + suffix);
}
