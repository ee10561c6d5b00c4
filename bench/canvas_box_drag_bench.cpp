// One step of a brief box's drag on a stored board of 200 sections and 5,000
// cards, rendered offscreen at 1920 × 1080: the pointer's move (the box's snap
// against the board's other boxes and the section edges, its lifted live
// frame) and a full render, against a section dragged along the same path in
// the same run. Prints the median and p95 of each and the ratio of the p95s.
// Goals: the box's p95 at most 1.2 times the section's, and at most 8 ms.
// Release build; offscreen.
#include "CanvasDragSteps.h"

#include "WendleCore/Layout/BoxLayout.h"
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
#include <functional>
#include <vector>

using namespace wendle;

namespace {

using namespace CanvasDragSteps;
const QSize kView(1920, 1080);


}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Board stored = gridBoard({SectionKind::idea, SectionKind::moodboard, SectionKind::brief, SectionKind::hero});
    OpenBoard open(stored, kView);
    WendleModel& model = *open.model;
    BoardCanvas& canvas = *open.canvas;
    const Board board = *model.boardHandle(stored.id);
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    // A brief in the middle of the grid, and the idea section beside it.
    const BoardSection& brief = board.sections[std::size_t(4 * kAcross + 10)];
    const BoardSection& idea = board.sections[std::size_t(4 * kAcross + 8)];
    const Rect briefFrame = frames.value(brief.id), ideaFrame = frames.value(idea.id);
    Rect goal;
    for (const PlacedBox& p : placedBoxes(board.sections, frames, board, false))
        if (p.section == brief.id && p.key == QStringLiteral("goal")) goal = p.frame;
    model.setZoom(0.5);
    model.setCamera({briefFrame.midX() + 500, briefFrame.midY()});
    QCoreApplication::processEvents();

    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    const auto render = [&] {
        QPainter p(&image);
        canvas.render(&p, QRectF(QPointF(0, 0), kView), canvas.viewport()->rect());
    };
    render();
    const std::vector<double> boxSteps = timedDrag(canvas, canvas.viewportPoint({goal.minX() + 60, goal.minY() + 18}), render);
    {
        // The drag really moved the box: the steps timed a live drag.
        const Board& after = *model.boardHandle(stored.id);
        if (!after.sections[std::size_t(4 * kAcross + 10)].boxes) {
            std::printf("the box did not move: nothing was measured\n");
            return 2;
        }
    }
    model.setCamera({ideaFrame.midX() + 500, ideaFrame.midY()});
    QCoreApplication::processEvents();
    render();
    const std::vector<double> sectionSteps =
        timedDrag(canvas, canvas.viewportPoint({ideaFrame.minX() + 40, ideaFrame.minY() + 10}), render);
    {
        const Board& after = *model.boardHandle(stored.id);
        if (sectionFrames(after.sections, after).value(idea.id) == ideaFrame) {
            std::printf("the section did not move: nothing was measured\n");
            return 2;
        }
    }
    const Stats a = stats(boxSteps), b = stats(sectionSteps);
    const double ratio = a.p95 / std::max(b.p95, 1e-6);
    const bool met = ratio <= 1.2 && a.p95 <= 8;
    std::printf("box drag step (snap, lift, redraw) over %d sections and %d cards: median %.2f ms, p95 %.2f ms; "
                "section drag step the same way: median %.2f ms, p95 %.2f ms; p95 ratio %.2f "
                "(goals ratio <= 1.2, p95 <= 8 ms): %s\n",
                kSections, kCards, a.median, a.p95, b.median, b.p95, ratio, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
