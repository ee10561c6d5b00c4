// One step of a card drag on a stored board of 5,000 cards, offscreen at
// 1920 × 1080: the pointer's move (snapping against every card and section,
// the guides and the lifted card) and the canvas's own repaint of what the
// step changed, as the window shows it; against CardSnap::snap of the same
// frame over the same targets alone, in the same run. For comparison, the
// same steps with the whole view drawn anew each time. Prints the median and
// p95 of each, the share of the view a step repaints and the ratio of the
// p95s. Goal: a step's p95 at most 16 ms. Release build; offscreen.
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace wendle;

namespace {

constexpr int kCards = 5000;
constexpr int kSteps = 120;
const QSize kView(1920, 1080);

Board bigBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Big board"), QString(), LayoutKind::production, Date::now());
    for (int i = 0; i < kCards; ++i)
        b.free.push_back(FreeCard(QUuid::createUuid(), FreeKind::note, 100 + (i % 100) * 240, 1200 + (i / 100) * 180, 200,
                                  QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i)));
    return b;
}

struct Stats {
    double median = 0, p95 = 0;
};

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, std::size_t(std::ceil(ms.size() * 0.95)) - 1)]};
}

void mouse(BoardCanvas& canvas, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

// The pointer's path: a wander that passes card edges now and then.
QPointF step(QPointF from, int i) { return from + QPointF(i * 3.7, std::sin(i / 7.0) * 60); }

// The viewport's paints: how many, and how many pixels they covered.
class PaintCount final : public QObject {
public:
    int paints = 0;
    double pixels = 0;
    void reset() {
        paints = 0;
        pixels = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += double(r.width()) * r.height();
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/store"));
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    const Board stored = bigBoard();
    store->saveBoards({stored});
    WendleModel model(store);
    model.setScreen(WendleModel::Screen::board(stored.id));
    BoardCanvas canvas(model);
    canvas.resize(kView);
    canvas.show();
    canvas.showBoard(stored.id);
    QCoreApplication::processEvents();
    const Board& board = *model.boardHandle(stored.id);
    const FreeCard& dragged = board.free[std::size_t(40 * 100 + 50)];
    model.setZoom(1);
    model.setCamera({dragged.x + 100, dragged.y + 60});
    QCoreApplication::processEvents();

    PaintCount count;
    canvas.viewport()->installEventFilter(&count);
    const QPointF start = canvas.viewportPoint({dragged.x + 20, dragged.y + 20});
    mouse(canvas, QEvent::MouseButtonPress, start);
    mouse(canvas, QEvent::MouseMove, start + QPointF(8, 0));  // the drag begins
    QCoreApplication::processEvents();
    count.reset();
    // Each step: the move, then the events it leaves until the window has repainted.
    std::vector<double> ours;
    QElapsedTimer clock;
    int unpainted = 0;
    for (int i = 0; i < kSteps; ++i) {
        const int before = count.paints;
        clock.start();
        mouse(canvas, QEvent::MouseMove, step(start, i));
        for (int pass = 0; pass < 4 && count.paints == before; ++pass) QCoreApplication::processEvents();
        ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (count.paints == before) ++unpainted;
    }
    const double share = count.pixels / (double(kView.width()) * kView.height() * kSteps);

    // The same steps back along the path, the whole view drawn each time.
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> whole;
    for (int i = kSteps - 1; i >= 0; --i) {
        clock.start();
        mouse(canvas, QEvent::MouseMove, step(start, i));
        QPainter p(&image);
        canvas.render(&p, QRectF(QPointF(0, 0), kView), canvas.viewport()->rect());
        p.end();
        whole.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    mouse(canvas, QEvent::MouseButtonRelease, step(start, 0));

    // The same frames snapped alone.
    std::vector<Rect> targets;
    for (const FreeCard& card : board.free)
        if (card.id != dragged.id) targets.push_back(FreeLayout::frame(card, CardHeights{}));
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections)
        if (frames.contains(section.id)) targets.push_back(frames.value(section.id));
    const Rect frame = FreeLayout::frame(dragged, CardHeights{});
    std::vector<double> bare;
    // Kept so the snaps are not optimised away.
    volatile double sink = 0;
    for (int i = 0; i < kSteps; ++i) {
        const QPointF t = step(start, i) - start;
        clock.start();
        const CardSnap::Snap snap = CardSnap::snap(frame.offset(t.x(), t.y()), targets, 3);
        bare.push_back(double(clock.nsecsElapsed()) / 1e6);
        sink = sink + snap.dx + double(snap.guides.size());
    }
    const Stats a = stats(ours), b = stats(bare), w = stats(whole);
    // A step held by the snap changes nothing on screen; most steps must repaint.
    const bool repainted = unpainted * 2 < kSteps;
    const bool met = a.p95 <= 16 && repainted;
    std::printf("drag step (snap, guides, repaint of %.1f %% of the view a step; %d of %d steps changed nothing on "
                "screen%s): median %.2f ms, p95 %.2f ms; with the whole view drawn: median %.2f ms, p95 %.2f ms; "
                "CardSnap::snap alone: median %.3f ms, p95 %.3f ms; p95 ratio %.1f (goal p95 <= 16 ms): %s\n",
                share * 100, unpainted, kSteps, repainted ? "" : ", TOO FEW REPAINTS", a.median, a.p95, w.median, w.p95,
                b.median, b.p95, a.p95 / std::max(b.p95, 1e-6), met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
