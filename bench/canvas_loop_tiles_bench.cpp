// Loops on the board canvas, offscreen at 1920 × 1080. First 40 tiles of one
// 480 × 270 loop on screen at once: the frames kept for them against one
// decoded copy of that loop (goal: at most 1.2 times). Then 40 different
// loops in one section, 60 pan frames each a camera write and the window's
// repaint with the event loop running, against the same board with the same
// pictures as still tiles in the same run (goals: p95 at most 16 ms and at
// most 1.3 times the stills' p95). Release build; offscreen. It also prints
// the GUI thread's own time a frame, which other load on the machine lengthens
// less; CANVAS_BENCH_FRAMES=1 prints every frame with how many loops showed a
// new frame just before it.
#include "WendleMedia/GifWriter.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/LoopTiles.h"
#include "WendleUI/Pictures/GifPlayer.h"
#include "WendleUI/Pictures/LoopFrames.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace wendle;

namespace {

constexpr int kTiles = 40;
constexpr int kFrames = 60;
const QSize kView(1920, 1080);

QByteArray loopBytes(int seed) {
    std::vector<QImage> pictures;
    for (int f = 0; f < 8; ++f) {
        QImage image(480, 270, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((seed * 37 + f * 9) % 360, 160, 200));
        QPainter p(&image);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(40 + f * 50, 135), 30, 30);
        pictures.push_back(std::move(image));
    }
    return GifWriter::write(pictures, 0.1);
}

Board loopBoard(Storage& store, bool loops, bool oneFile) {
    Board b(QUuid::createUuid(), QStringLiteral("Loops"), QString(), LayoutKind::blank, Date::now());
    std::vector<MediaItem> items;
    const QString shared = store.saveMedia(loopBytes(0), QStringLiteral("gif"));
    for (int i = 0; i < kTiles; ++i) {
        const QString file = oneFile ? shared : store.saveMedia(loopBytes(i + 1), QStringLiteral("gif"));
        items.emplace_back(QUuid::createUuid(), file, 16.0 / 9.0, std::nullopt, loops);
    }
    BoardSection mood(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"), items);
    mood.x = 100;
    mood.y = 100;
    mood.width = 1700;
    mood.height = 900;
    b.sections = {mood};
    b.scenes.clear();
    return b;
}

void spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60'000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

int playing(BoardScene& scene, const Board& board) {
    int count = 0;
    for (const MediaItem& item : board.sections.front().items)
        if (GifPlayer* player = scene.loopTiles().player(item.id); player && player->count() > 0) ++count;
    return count;
}

double p95(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[std::size_t(double(ms.size() - 1) * 0.95)];
}

double loopBenchThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct PanTimes {
    std::vector<double> ms;      // wall time a frame
    std::vector<double> thread;  // the GUI thread's own time a frame
};

// The pan's frames over the board, ms each, once every picture is drawn.
PanTimes pan(WendleModel& model, BoardCanvas& canvas, const Board& board, bool loops) {
    canvas.showBoard(board.id);
    model.setZoom(1);
    model.setCamera({950, 550});
    spinUntil([&] {
        canvas.viewport()->repaint();
        return !loops || playing(canvas.boardScene(), board) == kTiles;
    });
    // The still tiles' copies land too.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    PanTimes times;
    // Which loops showed a new frame in each frame of the pan.
    int shownNow = 0;
    std::vector<QMetaObject::Connection> counting;
    if (loops)
        for (const MediaItem& item : board.sections.front().items)
            if (GifPlayer* player = canvas.boardScene().loopTiles().player(item.id))
                counting.push_back(QObject::connect(player, &GifPlayer::shown, [&shownNow] { ++shownNow; }));
    std::vector<int> shown;
    QElapsedTimer clock;
    for (int i = 0; i < kFrames; ++i) {
        shown.push_back(shownNow);
        shownNow = 0;
        const double threadStart = loopBenchThreadMs();
        clock.start();
        model.setCamera({950 + (i % 30) * 6.0, 550 + (i % 30) * 2.0});
        canvas.viewport()->repaint();
        QCoreApplication::processEvents();
        times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        times.thread.push_back(loopBenchThreadMs() - threadStart);
    }
    if (std::getenv("CANVAS_BENCH_FRAMES"))
        for (int i = 0; i < kFrames; ++i)
            std::printf("  %s frame %d: %.2f ms (thread %.2f ms), %d new loop frames before it\n", loops ? "loops" : "stills",
                        i, times.ms[i], times.thread[i], shown[std::size_t(i)]);
    for (const QMetaObject::Connection& c : counting) QObject::disconnect(c);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString folder = QString::fromLatin1(WendleModel::kFolder);
    QDir().mkpath(dir.path() + u'/' + folder);
    Storage store(dir.path() + u'/' + folder, dir.path());
    const Board one = loopBoard(store, true, true);
    const Board many = loopBoard(store, true, false);
    Board stills = many;
    stills.id = QUuid::createUuid();
    for (MediaItem& item : stills.sections.front().items) item.isLoop = false;
    store.saveBoards({one, many, stills});
    const std::unique_ptr<WendleModel> live = WendleModel::live(folder);
    WendleModel& model = *live;
    BoardCanvas canvas(model);
    canvas.resize(kView);
    canvas.show();

    // One loop on 40 tiles.
    model.setScreen(WendleModel::Screen::board(one.id));
    pan(model, canvas, one, true);
    const qint64 decodedOnce = LoopFrames::decode(loopBytes(0), {}).cost();
    const qint64 kept = LoopFrames::shared().keptCost();
    const double memoryRatio = double(kept) / double(decodedOnce);
    std::printf("one loop on %d tiles: %.1f MB kept, one decoded copy %.1f MB, ratio %.2f (goal <= 1.2)\n", kTiles,
                double(kept) / 1e6, double(decodedOnce) / 1e6, memoryRatio);

    model.setScreen(WendleModel::Screen::board(stills.id));
    const PanTimes still = pan(model, canvas, stills, false);
    model.setScreen(WendleModel::Screen::board(many.id));
    const PanTimes loop = pan(model, canvas, many, true);
    const double stillP95 = p95(still.ms), loopP95 = p95(loop.ms);
    std::printf("pan over %d loops: p95 %.2f ms; still tiles p95 %.2f ms; ratio %.2f (goals <= 16 ms, <= 1.3)\n",
                kTiles, loopP95, stillP95, loopP95 / std::max(stillP95, 0.01));
    const double stillOwn = p95(still.thread), loopOwn = p95(loop.thread);
    std::printf("  the GUI thread's own time: loops p95 %.2f ms, still tiles p95 %.2f ms, ratio %.2f\n", loopOwn,
                stillOwn, loopOwn / std::max(stillOwn, 0.01));
    const bool met = memoryRatio <= 1.2 && loopP95 <= 16 && loopP95 <= 1.3 * std::max(stillP95, 0.01);
    std::printf("%s\n", met ? "goals met" : "goals NOT met");
    return 0;
}
