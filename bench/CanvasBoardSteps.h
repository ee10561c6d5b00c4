#pragma once
// The board canvas benchmark's steps: boards stored anew and shown on a canvas
// of their own, frames moved and timed as the window repaints or as drawn into
// a picture, the plain painting loop they are held against, two boards panned
// in turn, and the median and p95 of the times.
#include "WendleCore/Board/Board.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CanvasBoardBench {

// The planning area's names, as the benchmark's parts use them throughout.
using namespace wendle;

// Set in the run that measures the frames alone, at the scaled screen's pixel ratio.
inline constexpr const char* kFramesOnly = "CANVAS_BENCH_FRAMES_ONLY";
inline constexpr int kFrames = 60;
inline const QSize kView(1920, 1080);

struct Stats {
    double median = 0, p95 = 0;
};

inline Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, std::size_t(std::ceil(ms.size() * 0.95)) - 1)]};
}

// The plain loop: every card meeting the visible board rectangle, a face and its text.
inline void paintPlain(QPainter& p, const Board& board, double zoom, Point camera) {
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

// A board stored anew in a data folder of its own and shown whole on a canvas
// of its own, by a model of the program's own kind (its saves wait and run off
// the GUI thread, so an edit costs the model's update and the scene's
// difference, not a write of the whole board at every change).
inline std::unique_ptr<WendleModel> storedAnew(const Board& board) {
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

// Whether CANVAS_BENCH_PARTS, when set, names this part.
inline bool partWanted(const char* part) {
    const QByteArray parts = qgetenv("CANVAS_BENCH_PARTS");
    if (parts.trimmed().isEmpty()) return true;
    for (const QByteArray& name : QByteArray(parts).replace(',', ' ').split(' '))
        if (name == part) return true;
    return false;
}

// The canvas draws its faces from pictures while the zoom moves and sharp
// again once it has rested: a pan that follows a zoom waits for that, as a
// user's pan does, by letting the event loop run past the rest.
inline void rest() {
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
inline std::vector<double> shownFrames(PaintCount& count, const std::function<void(int)>& move, int& unpainted) {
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
inline std::vector<double> frames(QImage& image, const std::function<void(int)>& move,
                                  const std::function<void(QPainter&)>& paint) {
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
inline std::pair<Stats, Stats> pansInTurn(ShownBoard& a, ShownBoard& b, const std::function<Point(int)>& camera) {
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

}  // namespace CanvasBoardBench
