// The board canvas over a stored board of 5,000 cards, offscreen at
// 1920 × 1080: 60 pan frames at 100 %, then 60 frames zooming from 15 % to
// 200 %, each frame a camera or zoom write and the canvas's own repaint with
// the event loop running, as the window shows it; against a plain QPainter
// loop painting the same visible cards (a rounded face and its text) into a
// picture in the same run. The frames are measured at pixel ratio 1, then by
// this program run again on a screen scaled by 2. Prints median, p95 and the
// ratio to the loop. Goals: p95 at most 16 ms at ratio 1, median at most 1.5
// times the loop; a card edit (model update and scene difference) at most
// 4 ms. Then the same pan over a board of 5,000 cards of every kind against
// the board of notes, each built anew in this run and drawn whole: the time to
// make all card items and the pan's p95 (goals: p95 at most 16 ms, faces at
// most 1.5 times the notes' time). CANVAS_BENCH_FRAMES=1 also prints each
// frame. Last, the board of notes with a shots section of 300 framed shots
// beside the cards, against the same board without it (both shown at once and
// panned a frame of each in turn): the pan's p95 over
// cards and tiles (goals: at most 16 ms, at most 1.2 times the board without
// the section) and a keystroke in a tile's description (the shot's update and
// the scene's difference; goal: median at most 4 ms). And a stored board with a
// 300-line budget against the same board without it, panned in turn: the
// pan's p95 over the budget (goal at most 1.2 times the board without it) and
// one keystroke in an amount, the model's update and the scene's difference
// (goal at most 4 ms). Then a stored board with six 1080p video loops in view,
// panning and at rest, against the same board showing posters only (goals:
// pan p95 at most 16 ms and at most 1.3 times the poster board, and GUI-thread
// time per presented video frame at rest at most 1 ms; the ffmpeg program
// makes the loops). And 500 link cards with their previews kept against the
// same cards as notes: the items made (goal at most 1.5 times the notes) and
// the pan's p95 (goal at most 16 ms). Release build; offscreen. CANVAS_BENCH_PARTS (some of
// "frames edit faces links shots budget videos", by spaces or commas) runs only those
// parts; the goal line then judges only them.
#include "Platform/LargeBlocks.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <cstdlib>
#include <ctime>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace wendle;

namespace {

constexpr int kCards = 5000;
// Set in the run that measures the frames alone, at the scaled screen's pixel ratio.
constexpr const char* kFramesOnly = "CANVAS_BENCH_FRAMES_ONLY";
constexpr int kFrames = 60;
const QSize kView(1920, 1080);

Board bigBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Big board"), QString(), LayoutKind::production, Date::now());
    for (int i = 0; i < kCards; ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::note, 100 + (i % 100) * 240, 1200 + (i / 100) * 180, 200,
                      QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i));
        b.free.push_back(card);
    }
    return b;
}

// 5,000 cards cycling through every kind, written in as a user would.
Board mixedBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Mixed board"), QString(), LayoutKind::production, Date::now());
    Shot shot = Board::blankShot();
    shot.number = QStringLiteral("1");
    shot.summary = QStringLiteral("Hands pull the rope taut");
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay"), {}, {}, {shot}}};
    for (int i = 0; i < kCards; ++i) {
        const FreeKind kind = allFreeKinds[std::size_t(i) % allFreeKinds.size()];
        FreeCard card(QUuid::createUuid(), kind, 100 + (i % 100) * 240, 1200 + (i / 100) * 320, 200,
                      QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i),
                      QStringLiteral("Title %1").arg(i), QStringLiteral("Detail · Size 10"));
        if (kind == FreeKind::list) card.items = {ListItem{QStringLiteral("Tape"), true}, ListItem{QStringLiteral("Batteries"), false}};
        if (kind == FreeKind::swatch) card.text = QStringLiteral("#1A2B3C");
        if (kind == FreeKind::shot) card.shot = shot.id;
        b.free.push_back(card);
    }
    return b;
}

// 500 link cards with their previews kept (a picture, the page's title and
// description, the address fetched), or the same cards as plain notes.
Board linkBoard(bool links) {
    Board b(QUuid::createUuid(), QStringLiteral("Links board"), QString(), LayoutKind::production, Date::now());
    for (int i = 0; i < 500; ++i) {
        FreeCard card(QUuid::createUuid(), links ? FreeKind::link : FreeKind::note, 2600 + (i % 25) * 300,
                      2000 + (i / 25) * 380, 260,
                      QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i));
        if (links) {
            card.title = QStringLiteral("Location %1 on the north quay").arg(i);
            card.detail = QStringLiteral("https://www.harbour%1.example.com/quay").arg(i % 40);
            card.fetched = card.detail;
            card.media = MediaItem(QUuid::createUuid(), QStringLiteral("LINK%1.jpg").arg(i % 20), 1.6 + (i % 5) * 0.1,
                                   std::nullopt, false);
        }
        b.free.push_back(card);
    }
    return b;
}

struct Stats {
    double median = 0, p95 = 0;
};

// A board of the notes with a budget section of 300 cost lines, or without it.
Board budgetBoard(bool withBudget) {
    Board b = bigBoard();
    b.id = QUuid::createUuid();
    b.scenes.clear();
    b.sections.clear();
    // The board's cards below the sections, fewer than the big board's.
    b.free = SharedList<FreeCard>(b.free.begin(), b.free.begin() + 500);
    if (!withBudget) return b;
    BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    Budget budget = Budget::starting();
    budget.total = 250'000;
    budget.lines.clear();
    for (int i = 0; i < 300; ++i)
        budget.lines.emplace_back(QUuid::createUuid(),
                                  std::map<QString, QString>{{QStringLiteral("item"), QStringLiteral("Cost %1").arg(i)},
                                                             {QStringLiteral("group"), QStringLiteral("Group %1").arg(i % 7)}},
                                  100.0 + i, std::nullopt, std::nullopt);
    section.budget = budget;
    b.sections = {section};
    return b;
}

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, std::size_t(std::ceil(ms.size() * 0.95)) - 1)]};
}

// The plain loop: every card meeting the visible board rectangle, a face and its text.
void paintPlain(QPainter& p, const Board& board, double zoom, Point camera) {
    p.fillRect(QRect(QPoint(0, 0), kView), QColor(0xF2, 0xF2, 0xF4));
    p.save();
    p.translate(kView.width() / 2.0, kView.height() / 2.0);
    p.scale(zoom, zoom);
    p.translate(-camera.x, -camera.y);
    const QRectF seen(camera.x - kView.width() / 2.0 / zoom, camera.y - kView.height() / 2.0 / zoom,
                      kView.width() / zoom, kView.height() / zoom);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(planningFont(13));
    for (const FreeCard& card : board.free) {
        const QRectF face(card.x, card.y, card.width, 120);
        if (!seen.intersects(face)) continue;
        p.setPen(QPen(QColor(0, 0, 0, 36), 0.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(face, 8, 8);
        p.setPen(QColor(0x1D, 0x1D, 0x1F));
        p.drawText(face.adjusted(12, 12, -12, -12), Qt::TextWordWrap, card.text);
    }
    p.restore();
}

// The canvas draws its faces from pictures while the zoom moves and sharp
// again once it has rested: a pan that follows a zoom waits for that, as a
// user's pan does, by letting the event loop run past the rest.
// A board stored anew in a data folder of its own and shown whole on a canvas
// of its own, by a model of the program's own kind (its saves wait and run off
// the GUI thread, so an edit costs the model's update and the scene's
// difference, not a write of the whole board at every change).
std::unique_ptr<WendleModel> storedAnew(const Board& board) {
    static int runs = 0;
    const QString folder = QString::fromLatin1(WendleModel::kFolder) + QStringLiteral(" bench run %1").arg(++runs);
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QDir().mkpath(data + u'/' + folder);
    Storage store(data + u'/' + folder, data);
    store.saveBoards({board});
    // The shots' frames and the cards' pictures as real stored pictures.
    QDir().mkpath(store.mediaFolder());
    QImage frame(480, 360, QImage::Format_RGB32);
    const auto write = [&](const QString& file) {
        if (QFileInfo::exists(store.url(file))) return;
        frame.fill(QColor::fromHsv(int(qHash(file) % 360), 120, 200));
        frame.save(store.url(file), "JPEG");
    };
    for (const ShotScene& scene : board.scenes)
        for (const Shot& shot : scene.shots)
            if (shot.frame) write(shot.frame->file);
    for (const FreeCard& card : board.free)
        if (card.media) write(card.media->file);
    return WendleModel::live(folder);
}
struct ShownBoard {
    explicit ShownBoard(const Board& stored) : owned(storedAnew(stored)), model(*owned), canvas(model) {
        model.setScreen(WendleModel::Screen::board(stored.id));
        canvas.resize(kView);
        canvas.show();
        QElapsedTimer built;
        built.start();
        canvas.showBoard(stored.id);
        QCoreApplication::processEvents();
        builtMs = double(built.nsecsElapsed()) / 1e6;
    }
    std::unique_ptr<WendleModel> owned;
    WendleModel& model;
    BoardCanvas canvas;
    double builtMs = 0;
};

// The board of notes with, when asked, a shots section of 300 framed shots to the right of its cards.
Board shotsBoard(bool withSection) {
    Board b = bigBoard();
    if (!withSection) return b;
    BoardSection grid(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"));
    grid.x = 24400;
    grid.y = 1200;
    grid.width = 3000;
    grid.height = 21000;
    b.sections = {grid};
    std::vector<Shot> shots;
    for (int i = 0; i < 300; ++i) {
        Shot shot = Board::blankShot();
        shot.summary = QStringLiteral("Shot %1: hands pull the rope taut on the quay").arg(i);
        shot.frame = MediaItem(QUuid::createUuid(), QStringLiteral("frame-%1.jpg").arg(i), 4.0 / 3.0, std::nullopt, false);
        shots.push_back(shot);
    }
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay"), {}, {}, shots}};
    ShotList::renumber(b.scenes);
    return b;
}

// Whether CANVAS_BENCH_PARTS, when set, names this part.
bool partWanted(const char* part) {
    const QByteArray parts = qgetenv("CANVAS_BENCH_PARTS");
    if (parts.trimmed().isEmpty()) return true;
    for (const QByteArray& name : QByteArray(parts).replace(',', ' ').split(' '))
        if (name == part) return true;
    return false;
}

void rest() {
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
}

// The viewport's paints, counted.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Each frame: `move(i)`, then the events it leaves until the window has
// repainted, as the user sees it; ms per frame. `unpainted` counts the frames
// that left the window as it was.
std::vector<double> shownFrames(PaintCount& count, const std::function<void(int)>& move, int& unpainted) {
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < kFrames; ++i) {
        const int before = count.paints;
        clock.start();
        move(i);
        for (int pass = 0; pass < 4 && count.paints == before; ++pass) QCoreApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (count.paints == before) ++unpainted;
    }
    return ms;
}

// Each frame: `move(i)`, then `paint` into the picture; ms per frame.
std::vector<double> frames(QImage& image, const std::function<void(int)>& move, const std::function<void(QPainter&)>& paint) {
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < kFrames; ++i) {
        clock.start();
        move(i);
        QPainter p(&image);
        paint(p);
        p.end();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// Two boards shown at once and panned a frame of each in turn, a first
// sweep filling their caches: both are measured in the same state of the
// process and the machine (a board shown after another pans slower, whichever
// it is). The p95 and median of each, as drawn into a picture.
std::pair<Stats, Stats> pansInTurn(ShownBoard& a, ShownBoard& b, const std::function<Point(int)>& camera) {
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    const auto move = [&](ShownBoard& shown, int i) {
        shown.model.setZoom(1);
        shown.model.setCamera(camera(i));
    };
    move(a, 0);
    move(b, 0);
    rest();
    std::vector<double> msA, msB, threadA, threadB;
    QElapsedTimer clock;
    const auto threadMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    for (int sweep = 0; sweep < 2; ++sweep) {
        // The pictures the first sweep asked for (the shots' frames, made on
        // the picture pool) land through the event loop, as they do between a
        // window's frames: without it the measured sweep would draw empty wells.
        if (sweep == 1) rest();
        for (int i = 0; i < kFrames; ++i)
            for (ShownBoard* shown : {&a, &b}) {
                const double threadStart = threadMs();
                clock.start();
                move(*shown, i);
                QPainter p(&image);
                shown->canvas.render(&p, QRectF(QPointF(0, 0), kView), shown->canvas.viewport()->rect());
                p.end();
                if (sweep == 0) continue;
                (shown == &a ? msA : msB).push_back(double(clock.nsecsElapsed()) / 1e6);
                (shown == &a ? threadA : threadB).push_back(threadMs() - threadStart);
            }
    }
    if (std::getenv("CANVAS_BENCH_FRAMES"))
        for (std::size_t i = 0; i < msA.size(); ++i)
            std::printf("  frame %zu: %.2f ms, %.2f ms (thread %.2f ms, %.2f ms)\n", i, msA[i], msB[i], threadA[i], threadB[i]);
    // The GUI thread's own time, which a busy machine's other work does not lengthen.
    const Stats ownA = stats(threadA), ownB = stats(threadB);
    std::printf("  the render's own thread time: median %.2f ms, p95 %.2f ms; then median %.2f ms, p95 %.2f ms; "
                "ratios %.2f, %.2f\n",
                ownA.median, ownA.p95, ownB.median, ownB.p95, ownB.median / ownA.median, ownB.p95 / ownA.p95);
    return {stats(msA), stats(msB)};
}

// Six 1080p loops made by ffmpeg, as six video cards in view.
Board videoBenchBoard(const QString& folder) {
    Board b(QUuid::createUuid(), QStringLiteral("Video board"), QString(), LayoutKind::blank, Date::now());
    b.sections.clear();
    for (int i = 0; i < 6; ++i) {
        const QString path = folder + QStringLiteral("/loop%1.mp4").arg(i);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=s=1920x1080:r=30:d=4"), "-c:v", "libx264", "-preset", "ultrafast",
                      "-pix_fmt", "yuv420p", path});
        ffmpeg.waitForFinished(-1);
        HeroVideo video;
        video.path = path;
        video.name = QStringLiteral("loop%1.mp4").arg(i);
        video.duration = 4;
        video.aspect = 16.0 / 9;
        FreeCard card(QUuid::createUuid(), FreeKind::video, 100 + (i % 3) * 560, 200 + (i / 3) * 360, 520);
        card.video = video;
        b.free.push_back(card);
    }
    return b;
}

struct VideoBenchRun {
    Stats pan;
    double guiPerFrame = 0;  // ms of GUI-thread time per presented frame at rest
};

// The board shown with its videos playing (or, `posters`, with every control
// refused a file so only posters and notices are drawn): a 60-frame pan, then
// two seconds at rest measuring the GUI thread's time per frame presented.
VideoBenchRun videoBoardRun(const Board& stored, bool posters) {
    PlayingVideoItem::setMaking([posters](const QString& file, double length) {
        return VideoControl::make(posters ? QString() : file, length);
    });
    ShownBoard shown(stored);
    WendleModel& runModel = shown.model;
    BoardCanvas& runCanvas = shown.canvas;
    runModel.setZoom(1);
    runModel.setCamera({900, 520});
    rest();
    PaintCount count;
    runCanvas.viewport()->installEventFilter(&count);
    int unpainted = 0;
    const auto move = [&](int i) { runModel.setCamera({900 + (i % 20) * 6.0, 520 + (i % 20) * 3.0}); };
    shownFrames(count, move, unpainted);
    VideoBenchRun run;
    run.pan = stats(shownFrames(count, move, unpainted));
    // At rest: the GUI thread's own time (its CPU clock) over two seconds of playing, per repaint.
    rest();
    const int before = count.paints;
    timespec start{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    const double busy = double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    const int painted = count.paints - before;
    run.guiPerFrame = painted > 0 ? busy / painted : busy;
    std::printf("  %s: %d repaints at rest in 2 s, the GUI thread busy %.0f ms of them\n", posters ? "posters" : "videos",
                painted, busy);
    PlayingVideoItem::setMaking([](const QString& file, double length) { return VideoControl::make(file, length); });
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does first thing: large blocks (the canvases' backdrops,
    // the frames rendered into) come fresh from the system each time. Without
    // it the C library raises its threshold once the earlier parts free their
    // pictures, and a later canvas's backdrop, copied whole at every frame,
    // lands in reused heap memory that copied up to seven times slower here.
    Platform::giveLargeBlocksBack();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own model, in a data folder of its own: its saves wait half
    // a second and run off the GUI thread, so a card edit costs what it costs
    // the user (the model's update and the scene's difference), not a write of
    // the whole boards file at every change as the tests' model does.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString folder = QString::fromLatin1(WendleModel::kFolder);
    QDir().mkpath(dir.path() + u'/' + folder);
    const Board stored = bigBoard();
    Storage(dir.path() + u'/' + folder, dir.path()).saveBoards({stored});
    const std::unique_ptr<WendleModel> live = WendleModel::live(folder);
    WendleModel& model = *live;
    model.setScreen(WendleModel::Screen::board(stored.id));
    BoardCanvas canvas(model);
    canvas.resize(kView);
    canvas.show();
    QElapsedTimer made;
    made.start();
    canvas.showBoard(stored.id);
    QCoreApplication::processEvents();
    std::printf("scene made for %d cards in %.1f ms\n", kCards, double(made.nsecsElapsed()) / 1e6);
    const Board& board = *model.boardHandle(stored.id);

    const auto pan = [&](int i) {
        model.setZoom(1);
        model.setCamera({4000 + i * 40.0, 3000 + i * 12.0});
    };
    const auto zoomStep = [&](int i) {
        model.setZoom(PanZoom::kZoomMin * std::pow(PanZoom::kZoomMax / PanZoom::kZoomMin, double(i) / (kFrames - 1)));
        model.setCamera({6000, 5000});
    };
    // The window's pixel ratio is the screen's: ratio 2 is measured by this
    // program run again with the screen scaled, its frames alone.
    const double dpr = canvas.devicePixelRatioF();
    bool allMet = true;
    if (partWanted("frames")) {
        QImage image(kView * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        const auto renderPlain = [&](QPainter& p) { paintPlain(p, board, model.zoom(), model.camera()); };
        PaintCount count;
        canvas.viewport()->installEventFilter(&count);
        int unpainted = 0;
        // One warm pass, once the zoom has rested, fills the canvas's caches as a user's first sweep does.
        pan(0);
        rest();
        shownFrames(count, pan, unpainted);
        unpainted = 0;
        for (const auto& [name, move] : {std::pair<const char*, std::function<void(int)>>{"pan", pan}, {"zoom", zoomStep}}) {
            const std::vector<double> shown = shownFrames(count, move, unpainted);
            const Stats ours = stats(shown);
            const Stats plain = stats(frames(image, move, renderPlain));
            const double ratio = ours.median / plain.median;
            const bool met = (dpr > 1 || ours.p95 <= 16) && ratio <= 1.5;
            allMet = allMet && met;
            std::printf("%s at ratio %.0f (the window's repaint): canvas median %.2f ms, p95 %.2f ms; plain loop median "
                        "%.2f ms, p95 %.2f ms; ratio %.2f (goal%s median <= 1.5x the loop): %s\n",
                        name, dpr, ours.median, ours.p95, plain.median, plain.p95, ratio, dpr > 1 ? "" : " p95 <= 16 ms,",
                        met ? "met" : "NOT MET");
            if (std::getenv("CANVAS_BENCH_FRAMES"))
                for (int i = 0; i < kFrames; ++i) {
                    move(i);
                    std::printf("  frame %d zoom %.3f: %.2f ms\n", i, model.zoom(), shown[std::size_t(i)]);
                }
            // Rested before the next sweep, as a user's hand is.
            rest();
        }
        if (unpainted > 0) {
            std::printf("%d frames left the window unpainted: NOT MET\n", unpainted);
            allMet = false;
        }
    }
    if (qEnvironmentVariableIsSet(kFramesOnly)) return allMet ? 0 : 1;
    if (partWanted("frames")) {
        QProcess again;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFramesOnly), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        again.setProcessEnvironment(env);
        again.setProcessChannelMode(QProcess::ForwardedChannels);
        std::fflush(stdout);
        again.start(QCoreApplication::applicationFilePath(), {});
        again.waitForFinished(-1);
        allMet = allMet && again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0;
    }
    bool editMet = true, facesMet = true, linksMet = true, gridMet = true, budgetMet = true, videosMet = true;
    if (partWanted("edit")) {
        std::vector<double> edits;
        QElapsedTimer clock;
        for (int i = 0; i < kFrames; ++i) {
            clock.start();
            model.cards().updateCard(board.free[std::size_t(i * 37)].id, stored.id,
                             [i](FreeCard& c) { c.text = QStringLiteral("Edited %1").arg(i); });
            edits.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        const Stats edit = stats(edits);
        // For comparison, the scene's walk over the whole board, as after an undo of many cards.
        std::vector<double> diffs;
        BoardScene& scene = canvas.boardScene();
        for (int i = 0; i < kFrames; ++i) {
            clock.start();
            scene.follow();
            diffs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        const Stats diff = stats(diffs);
        editMet = edit.median <= 4;
        std::printf("card edit (update and scene difference): median %.2f ms, p95 %.2f ms (goal median <= 4 ms): %s\n",
                    edit.median, edit.p95, editMet ? "met" : "NOT MET");
        std::printf("the scene's walk over the whole board: median %.2f ms, p95 %.2f ms\n", diff.median, diff.p95);
    }
    if (partWanted("faces") || partWanted("links")) {
        // Every kind's face against the notes, each board stored and shown anew.
        const auto facesRun = [&](const Board& stored) {
            ShownBoard run(stored);
            WendleModel& runModel = run.model;
            BoardCanvas& runCanvas = run.canvas;
            const double builtMs = run.builtMs;
            QImage image(kView, QImage::Format_ARGB32_Premultiplied);
            const auto move = [&](int i) {
                runModel.setZoom(1);
                runModel.setCamera({4000 + i * 40.0, 3000 + i * 12.0});
            };
            const auto render = [&](QPainter& p) { runCanvas.render(&p, QRectF(QPointF(0, 0), kView), runCanvas.viewport()->rect()); };
            move(0);
            rest();
            frames(image, move, render);
            return std::pair(builtMs, stats(frames(image, move, render)));
        };
        if (partWanted("faces")) {
            const auto [notesBuilt, notesPan] = facesRun(bigBoard());
            const auto [facesBuilt, facesPan] = facesRun(mixedBoard());
            const double facesRatio = facesPan.median / notesPan.median;
            facesMet = facesPan.p95 <= 16 && facesRatio <= 1.5;
            std::printf("card items made: notes %.1f ms, every kind %.1f ms (%.2fx)\n", notesBuilt, facesBuilt, facesBuilt / notesBuilt);
            std::printf("pan with every kind: median %.2f ms, p95 %.2f ms; notes median %.2f ms, p95 %.2f ms; ratio %.2f "
                        "(goal p95 <= 16 ms, median <= 1.5x the notes): %s\n",
                        facesPan.median, facesPan.p95, notesPan.median, notesPan.p95, facesRatio, facesMet ? "met" : "NOT MET");
        }
        if (partWanted("links")) {
            // 500 link cards with their previews against the same cards as notes.
            const auto [linkNotesBuilt, linkNotesPan] = facesRun(linkBoard(false));
            const auto [linksBuilt, linksPan] = facesRun(linkBoard(true));
            const double linksRatio = linksBuilt / std::max(linkNotesBuilt, 0.01);
            linksMet = linksRatio <= 1.5 && linksPan.p95 <= 16;
            std::printf("500 link cards with previews: items made %.1f ms, notes %.1f ms (%.2fx); pan median %.2f ms, p95 "
                        "%.2f ms; notes p95 %.2f ms (goal <= 1.5x to build, p95 <= 16 ms): %s\n",
                        linksBuilt, linkNotesBuilt, linksRatio, linksPan.median, linksPan.p95, linkNotesPan.p95,
                        linksMet ? "met" : "NOT MET");
        }
    }
    if (partWanted("shots")) {
        // The shots section beside the cards, against the same board without it, panned in turn.
        ShownBoard without(shotsBoard(false));
        const Board gridBoard = shotsBoard(true);
        ShownBoard with(gridBoard);
        const auto [withoutGrid, withGrid] =
            pansInTurn(without, with, [](int i) { return Point{23000 + i * 40.0, 2000 + i * 60.0}; });
        const QUuid section = gridBoard.sections.front().id;
        const QUuid shot = gridBoard.scenes.front().shots[150].id;
        with.model.setActiveBox(ActiveBox{section, QStringLiteral("shot:") + shot.toString(QUuid::WithoutBraces).toUpper(), true});
        QCoreApplication::processEvents();
        std::vector<double> keys;
        QString words = gridBoard.scenes.front().shots[150].summary;
        for (int i = 0; i < kFrames; ++i) {
            words += QLatin1Char('a' + i % 26);
            QElapsedTimer key;
            key.start();
            with.model.shots().updateShot(shot, gridBoard.id, [&](Shot& s) { s.summary = words; });
            keys.push_back(double(key.nsecsElapsed()) / 1e6);
        }
        const Stats keystroke = stats(keys);
        const double gridRatio = withGrid.p95 / withoutGrid.p95;
        gridMet = withGrid.p95 <= 16 && gridRatio <= 1.2 && keystroke.median <= 4;
        std::printf("pan with a shots section of 300 framed shots: median %.2f ms, p95 %.2f ms; without it median %.2f ms, "
                    "p95 %.2f ms; ratio %.2f; a keystroke in a tile median %.2f ms, p95 %.2f ms (goal p95 <= 16 ms, <= 1.2x "
                    "the board without it, keystroke <= 4 ms): %s\n",
                    withGrid.median, withGrid.p95, withoutGrid.median, withoutGrid.p95, gridRatio, keystroke.median,
                    keystroke.p95, gridMet ? "met" : "NOT MET");
    }
    if (partWanted("budget")) {
        // The budget: the pan over its section, in turn with the board without it, and a keystroke in one of its amounts.
        const Board withBudgetBoard = budgetBoard(true);
        const Rect budgetFrame = sectionFrames(withBudgetBoard.sections, withBudgetBoard).value(withBudgetBoard.sections.front().id);
        const Point start{budgetFrame.midX(), budgetFrame.minY() + 400};
        ShownBoard plain(budgetBoard(false));
        ShownBoard with(withBudgetBoard);
        // Both pan over the place where the budget section lies.
        const auto [plainPan, budgetPan] =
            pansInTurn(plain, with, [start](int i) { return Point{start.x + (i % 20) * 10.0, start.y + i * 60.0}; });
        const QUuid section = withBudgetBoard.sections.front().id;
        std::vector<double> keys;
        QElapsedTimer keyClock;
        for (int i = 0; i < kFrames; ++i) {
            keyClock.start();
            with.model.budgets().updateBudget(section, withBudgetBoard.id, [i](Budget& b) {
                b.lines[std::size_t(i * 4)].amount = 1000.0 + i;
            });
            keys.push_back(double(keyClock.nsecsElapsed()) / 1e6);
        }
        const Stats keystroke = stats(keys);
        const double budgetRatio = budgetPan.p95 / plainPan.p95;
        budgetMet = budgetRatio <= 1.2 && keystroke.median <= 4;
        std::printf("pan over a 300-line budget: p95 %.2f ms; without it p95 %.2f ms; ratio %.2f (goal <= 1.2x); "
                    "a keystroke in an amount (update and scene difference): median %.2f ms, p95 %.2f ms (goal <= 4 ms): %s\n",
                    budgetPan.p95, plainPan.p95, budgetRatio, keystroke.median, keystroke.p95, budgetMet ? "met" : "NOT MET");
    }
    if (partWanted("videos")) {
        QTemporaryDir loops;
        const Board videoBoard = videoBenchBoard(loops.path());
        const VideoBenchRun posterRun = videoBoardRun(videoBoard, true);
        const VideoBenchRun videoRun = videoBoardRun(videoBoard, false);
        const double videoRatio = videoRun.pan.p95 / std::max(posterRun.pan.p95, 0.01);
        videosMet = videoRun.pan.p95 <= 16 && videoRatio <= 1.3 && videoRun.guiPerFrame <= 1;
        std::printf("six 1080p loops: pan median %.2f ms, p95 %.2f ms; posters median %.2f ms, p95 %.2f ms; ratio %.2f; "
                    "GUI thread %.3f ms per frame at rest (goal p95 <= 16 ms, <= 1.3x the posters, <= 1 ms a frame): %s\n",
                    videoRun.pan.median, videoRun.pan.p95, posterRun.pan.median, posterRun.pan.p95, videoRatio,
                    videoRun.guiPerFrame, videosMet ? "met" : "NOT MET");
    }
    const bool everyMet = allMet && editMet && facesMet && linksMet && gridMet && budgetMet && videosMet;
    std::printf("goal (all of the above): %s\n", everyMet ? "met" : "NOT met");
    return everyMet ? 0 : 1;
}
