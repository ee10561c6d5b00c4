// One step of a section drag on a stored board of 200 sections and 5,000
// cards, rendered offscreen at 1920 × 1080: the pointer's move (the section's
// snap against the other sections, its lifted frame) and a full render,
// against CardSnap::snap of the same frame over the same section frames alone,
// in the same run; then a resize step of the same section by its corner
// (its text laid out again at each size, and a full render). Prints the
// median and p95 of each and the ratio of the p95s. Goal: p95 at most 16 ms.
// Release build; offscreen.
#include "CanvasDragSteps.h"

#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace wendle;

namespace {

using namespace CanvasDragSteps;
const QSize kView(1920, 1080);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Board stored = gridBoard({SectionKind::idea, SectionKind::moodboard, SectionKind::brief, SectionKind::hooks});
    OpenBoard open(stored, kView);
    WendleModel& model = *open.model;
    BoardCanvas& canvas = *open.canvas;
    const Board board = *model.boardHandle(stored.id);
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    const BoardSection dragged = board.sections[std::size_t(4 * kAcross + 8)];
    const Rect frame = frames.value(dragged.id);
    model.setZoom(0.5);
    model.setCamera({frame.midX() + 500, frame.midY()});
    QCoreApplication::processEvents();

    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    const auto render = [&] {
        QPainter p(&image);
        canvas.render(&p, QRectF(QPointF(0, 0), kView), canvas.viewport()->rect());
    };
    render();
    const QPointF start = canvas.viewportPoint({frame.minX() + 40, frame.minY() + 10});
    const std::vector<double> ours = timedDrag(canvas, start, render);
    QElapsedTimer clock;
    {
        // The drag really moved the section: the steps timed a live drag.
        const Board& after = *model.boardHandle(stored.id);
        if (sectionFrames(after.sections, after).value(dragged.id) == frame) {
            std::printf("the section did not move: nothing was measured\n");
            return 2;
        }
    }

    // The same frames snapped alone, over every other section.
    std::vector<Rect> targets;
    for (const BoardSection& section : board.sections)
        if (section.id != dragged.id && frames.contains(section.id)) targets.push_back(frames.value(section.id));
    const double zoom = 0.5;
    std::vector<double> bare;
    // Kept so the snaps are not optimised away.
    volatile double sink = 0;
    for (int i = 0; i < kSteps; ++i) {
        const QPointF t = (step(start, i) - start) / zoom;
        clock.start();
        const CardSnap::Snap snap = CardSnap::snap(frame.offset(t.x(), t.y()), targets, 3 / zoom);
        bare.push_back(double(clock.nsecsElapsed()) / 1e6);
        sink = sink + snap.dx + double(snap.guides.size());
    }
    const Stats a = stats(ours), b = stats(bare);
    std::printf("section drag step (snap, lift, redraw) over %d sections and %d cards: median %.2f ms, p95 %.2f ms; "
                "CardSnap::snap alone: median %.3f ms, p95 %.3f ms; p95 ratio %.1f (goal p95 <= 16 ms): %s\n",
                kSections, kCards, a.median, a.p95, b.median, b.p95, a.p95 / std::max(b.p95, 1e-6),
                a.p95 <= 16 ? "met" : "NOT MET");

    // The same section sized by its corner: each step lays its text out anew.
    QCoreApplication::processEvents();
    const Board moved = *model.boardHandle(stored.id);
    const Rect placed = sectionFrames(moved.sections, moved).value(dragged.id);
    const QPointF corner = canvas.viewportPoint({placed.maxX() + 2, placed.maxY() + 2});
    mouse(canvas, QEvent::MouseButtonPress, corner);
    mouse(canvas, QEvent::MouseMove, corner + QPointF(8, 8));
    std::vector<double> sizing;
    for (int i = 0; i < kSteps; ++i) {
        clock.start();
        mouse(canvas, QEvent::MouseMove, corner + QPointF(8 + i * 2.1, 8 + i * 1.7));
        render();
        sizing.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    mouse(canvas, QEvent::MouseButtonRelease, corner + QPointF(8 + kSteps * 2.1, 8 + kSteps * 1.7));
    {
        const Board& after = *model.boardHandle(stored.id);
        if (sectionFrames(after.sections, after).value(dragged.id).w() == placed.w()) {
            std::printf("the section did not change size: nothing was measured\n");
            return 2;
        }
    }
    const Stats c = stats(sizing);
    std::printf("section resize step (text laid out, redraw): median %.2f ms, p95 %.2f ms; p95 ratio %.1f (goal p95 <= 16 ms): %s\n",
                c.median, c.p95, c.p95 / std::max(b.p95, 1e-6), c.p95 <= 16 ? "met" : "NOT MET");
    return a.p95 <= 16 && c.p95 <= 16 ? 0 : 1;
}
