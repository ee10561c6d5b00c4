// Two measures of the client preview and the shot list's PDF, each against a
// baseline in the same run. First, a stored board of 300 shots, each with a
// 1280 × 720 JPEG frame: its shot-list PDF through the model's drawing hook
// as the root view installs it (frames read, pages drawn into the file),
// against the same pages, their frames read the same way, painted into
// pictures (goal: at most twice). Second, a stored board of 5,000 cards:
// opening its client preview over the window against opening its board
// screen, each until drawn (goal: at most 1.5 times). Release build;
// offscreen.
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Preview/ShotListPages.h"
#include "WendleUI/Preview/ShotListPaper.h"
#include "WendleUI/Preview/ShotListPrint.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace wendle;

namespace {

// shotBoard splits these over ten scenes, 300 / 10 = 30 shots each, and numbers its frames with s
// * 30. A new count must stay a multiple of ten, and that 30 must change with it.
constexpr int kPreviewShots = 300;
constexpr int kPreviewCards = 5000;

// Each n gives a frame with its own colours: the first hue moves 41 degrees per step and wraps at
// 360, so n = 9 gives 369 % 360 = 9, and no hue repeats within 300 frames. The second hue lies 140
// degrees further on.
QByteArray previewFrame(int n) {
    QImage frame(1280, 720, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient fade(0, 0, 1280, 720);
    fade.setColorAt(0, QColor::fromHsv((n * 41) % 360, 150, 230));
    fade.setColorAt(1, QColor::fromHsv((n * 41 + 140) % 360, 190, 80));
    painter.fillRect(frame.rect(), fade);
    // Painting has to be over before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "JPG", 85);
    return bytes;
}

// Polls done while handling events on this thread, so work that reports back through the event
// loop can finish. It does not sleep when the queue is empty, and it has no time limit: done must
// become true at some point.
template <class Done>
void previewWait(Done done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Board shotBoard(Storage& store) {
    Board b(QUuid::createUuid(), QStringLiteral("Three hundred shots"), QString(), LayoutKind::blank, Date::now());
    b.scenes.clear();
    for (int s = 0; s < 10; ++s) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = QStringLiteral("Scene of thirty %1").arg(s + 1);
        scene.location = QStringLiteral("North quay");
        for (int i = 0; i < kPreviewShots / 10; ++i) {
            Shot shot = Board::blankShot();
            shot.summary = QStringLiteral("Shot %1: the ferry pulls in as the light comes up over the water").arg(i);
            shot.talent = QStringLiteral("Mara Holt");
            // Frame numbers run from 0 to 299 over the whole board: scene s = 2, shot i = 5 takes
            // frame 65. The ratio 16.0 / 9 matches the 1280 × 720 picture.
            shot.frame = MediaItem(QUuid::createUuid(), store.saveMedia(previewFrame(s * 30 + i), QStringLiteral("jpg")),
                                   16.0 / 9, std::nullopt, false);
            scene.shots.push_back(shot);
        }
        b.scenes.push_back(scene);
    }
    // Takes the whole scene list, so it runs after the last scene is in.
    ShotList::renumber(b.scenes);
    return b;
}

Board cardBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Five thousand cards"), QString(), LayoutKind::blank, Date::now());
    b.scenes.clear();
    // Lays the cards out 50 to a row, 100 rows in all, starting at y = 1200. Card 123 has column
    // 23 and row 2, so x = 5290 and y = 1600.
    for (int i = 0; i < kPreviewCards; ++i)
        b.free.push_back(FreeCard(QUuid::createUuid(), FreeKind::note, (i % 50) * 230, (i / 50) * 200 + 1200, 200,
                                  QStringLiteral("Card %1: a line of planning words").arg(i)));
    return b;
}

// Milliseconds from calling open until root is painted. The three event passes let work posted by
// open, and work posted by that in turn, run; repaint then paints at once, so the drawing falls
// inside the clock.
double shownMs(QWidget& root, const std::function<void()>& open) {
    QElapsedTimer clock;
    clock.start();
    open();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    root.repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is constructed, so this must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the model is made, so that live(folder) finds the boards the store writes under
    // this temporary directory.
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString folder = QString::fromLatin1(WendleModel::kFolder);
    QDir().mkpath(dir.path() + u'/' + folder);
    Storage store(dir.path() + u'/' + folder, dir.path());
    const Board shots = shotBoard(store);
    const Board cards = cardBoard();
    store.saveBoards({shots, cards});
    const std::unique_ptr<WendleModel> live = WendleModel::live(folder);
    WendleModel& model = *live;
    // The PDF asked for below is drawn through this hook, so it must be in place first.
    ShotListPaper::install(model.drawings(), model);

    QElapsedTimer clock;
    clock.start();
    const Drawings::PaperBytes printed = model.drawings().shotListPDF(shots.id);
    previewWait([&] { return printed.isFinished(); });
    const double pdfMs = double(clock.nsecsElapsed()) / 1e6;
    // The count is checked first because result() needs a result to be there.
    const bool made = printed.resultCount() && printed.result().bytes;

    // The baseline's clock also covers gathering the frames and planning the pages, not just the
    // painting.
    clock.restart();
    const QFuture<std::optional<ShotListPrint>> gathered = ShotListPrint::gather(model, shots.id);
    previewWait([&] { return gathered.isFinished(); });
    const ShotListPrint print = *gathered.result();
    const std::vector<ShotListPages::Page> plan = ShotListPages::plan(*print.board);
    // Each picture lives for one turn, so making it is part of the measured time. Page numbers
    // start at 1, hence i + 1.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        QImage page = ShotListPages::blankPicture(ShotListPages::kPageWidth, ShotListPages::kPageHeight);
        QPainter painter(&page);
        ShotListPages::paintPage(painter, print, plan[i], int(i) + 1, int(plan.size()));
    }
    const double imageMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("shot list of %d shots with frames, %zu pages\n", kPreviewShots, plan.size());
    std::printf("shotListPDF %.1f ms, painting the pages into pictures %.1f ms, ratio %.2f (goal <= 2)\n", pdfMs,
                imageMs, imageMs > 0 ? pdfMs / imageMs : 0.0);

    WendleRootView root(model);
    root.resize(1200, 760);
    root.show();
    // Settles the window's first showing, so its cost is not charged to the board screen measured
    // next.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const double screenMs = shownMs(root, [&] { model.setScreen(WendleModel::Screen::board(cards.id)); });
    const double previewMs = shownMs(root, [&] { model.printing().setClientPreview(cards.id); });
    std::printf("board of %d cards: its board screen %.1f ms, its client preview %.1f ms, ratio %.2f (goal <= 1.5)\n",
                kPreviewCards, screenMs, previewMs, screenMs > 0 ? previewMs / screenMs : 0.0);
    // Only a missing PDF fails the run; the ratios are printed and leave the exit code alone.
    return made ? 0 : 1;
}
