// One step of a brief box's drag on a stored board of 200 sections and 5,000
// cards, rendered offscreen at 1920 × 1080: the pointer's move (the box's snap
// against the board's other boxes and the section edges, its lifted live
// frame) and a full render, against a section dragged along the same path in
// the same run. Prints the median and p95 of each and the ratio of the p95s.
// Goals: the box's p95 at most 1.2 times the section's, and at most 8 ms.
// Release build; offscreen.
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

constexpr int kSections = 200;
constexpr int kAcross = 20;
constexpr double kWidth = 600, kHeight = 500, kGap = 60;
constexpr int kCards = 5000;
constexpr int kSteps = 120;
const QSize kView(1920, 1080);

// Text panels, mosaics, briefs and hero sections in a placed grid, the cards in rows below.
Board boxBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Big board"), QString(), LayoutKind::blank, Date::now());
    b.sections.clear();
    b.scenes.clear();
    const SectionKind kinds[] = {SectionKind::idea, SectionKind::moodboard, SectionKind::brief, SectionKind::hero};
    for (int i = 0; i < kSections; ++i) {
        BoardSection s(QUuid::createUuid(), kinds[i % 4], QStringLiteral("Section %1").arg(i));
        s.x = 100 + (i % kAcross) * (kWidth + kGap);
        s.y = 300 + (i / kAcross) * (kHeight + kGap);
        s.width = kWidth;
        s.height = kHeight;
        s.text[QStringLiteral("body")] = QStringLiteral("Warm light, quiet rooms, a few words for the feel of section %1").arg(i);
        s.text[QStringLiteral("goal")] = QStringLiteral("Sell the new shoes to people who walk to work");
        s.text[QStringLiteral("wants")] = QStringLiteral("Bright daylight\nCandid, relaxed talent\nLabels clear");
        b.sections.push_back(s);
    }
    const double top = 300 + (kSections / kAcross) * (kHeight + kGap) + 200;
    for (int i = 0; i < kCards; ++i)
        b.free.push_back(FreeCard(QUuid::createUuid(), FreeKind::note, 100 + (i % 100) * 240, top + (i / 100) * 180, 200,
                                  QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i)));
    return b;
}

struct BoxBenchStats {
    double median = 0, p95 = 0;
};

BoxBenchStats boxBenchStats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, std::size_t(std::ceil(ms.size() * 0.95)) - 1)]};
}

void boxBenchMouse(BoardCanvas& canvas, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

// The pointer's path: across the row, passing the neighbours' edges.
QPointF boxBenchStep(QPointF from, int i) { return from + QPointF(i * 9.3, std::sin(i / 9.0) * 90); }

// A drag from a viewport point along the path, each step moved and rendered; the step times in ms.
std::vector<double> timedDrag(BoardCanvas& canvas, QPointF start, const std::function<void()>& render) {
    boxBenchMouse(canvas, QEvent::MouseMove, start);
    boxBenchMouse(canvas, QEvent::MouseButtonPress, start);
    boxBenchMouse(canvas, QEvent::MouseMove, start + QPointF(8, 0));  // the drag begins
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < kSteps; ++i) {
        clock.start();
        boxBenchMouse(canvas, QEvent::MouseMove, boxBenchStep(start, i));
        render();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    boxBenchMouse(canvas, QEvent::MouseButtonRelease, boxBenchStep(start, kSteps - 1));
    QCoreApplication::processEvents();
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/store"));
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    const Board stored = boxBoard();
    store->saveBoards({stored});
    WendleModel model(store);
    model.setScreen(WendleModel::Screen::board(stored.id));
    BoardCanvas canvas(model);
    canvas.resize(kView);
    canvas.show();
    canvas.showBoard(stored.id);
    QCoreApplication::processEvents();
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
    const BoxBenchStats a = boxBenchStats(boxSteps), b = boxBenchStats(sectionSteps);
    const double ratio = a.p95 / std::max(b.p95, 1e-6);
    const bool met = ratio <= 1.2 && a.p95 <= 8;
    std::printf("box drag step (snap, lift, redraw) over %d sections and %d cards: median %.2f ms, p95 %.2f ms; "
                "section drag step the same way: median %.2f ms, p95 %.2f ms; p95 ratio %.2f "
                "(goals ratio <= 1.2, p95 <= 8 ms): %s\n",
                kSections, kCards, a.median, a.p95, b.median, b.p95, ratio, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
