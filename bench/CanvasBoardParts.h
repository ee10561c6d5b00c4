#pragma once
// The board canvas benchmark's parts, each measured against its baseline in
// the same run and judged against its goals, with what it found printed:
// the frames of a pan and a zoom against the plain loop, a card edit, every
// kind's faces and link cards against notes, and boards with a shots section,
// a budget or playing videos against the same boards without them.
#include "CanvasBoardBoards.h"
#include "CanvasBoardSteps.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace CanvasBoardBench {

// The planning area's names, as the benchmark's parts use them throughout.
using namespace wendle;

// A pan and a zoom over the board of notes, each frame as the window repaints
// it, against the plain loop painting the same cards; whether the goals were met.
inline bool framesPart(WendleModel& model, BoardCanvas& canvas, const Board& board) {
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
    return allMet;
}

// The frames of the pan and the zoom again, measured by this program run on a
// screen scaled by 2; whether that run met its goals.
inline bool framesScaledBy2Part() {
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFramesOnly), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    again.setProcessEnvironment(env);
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(stdout);
    again.start(QCoreApplication::applicationFilePath(), {});
    again.waitForFinished(-1);
    return again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0;
}

// A card edit on the shown board of notes: the model's update and the scene's
// difference, beside the scene's walk over the whole board.
inline bool editPart(WendleModel& model, BoardCanvas& canvas, const Board& board, const Board& stored) {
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
    const bool editMet = edit.median <= 4;
    std::printf("card edit (update and scene difference): median %.2f ms, p95 %.2f ms (goal median <= 4 ms): %s\n",
                edit.median, edit.p95, editMet ? "met" : "NOT MET");
    std::printf("the scene's walk over the whole board: median %.2f ms, p95 %.2f ms\n", diff.median, diff.p95);
    return editMet;
}

// Every kind's face against the notes, each board stored and shown anew.
inline std::pair<double, Stats> facesRun(const Board& stored) {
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
}

// The board of every kind against the board of notes: the items made and the pan.
inline bool facesPart() {
    const auto [notesBuilt, notesPan] = facesRun(bigBoard());
    const auto [facesBuilt, facesPan] = facesRun(mixedBoard());
    const double facesRatio = facesPan.median / notesPan.median;
    const bool facesMet = facesPan.p95 <= 16 && facesRatio <= 1.5;
    std::printf("card items made: notes %.1f ms, every kind %.1f ms (%.2fx)\n", notesBuilt, facesBuilt, facesBuilt / notesBuilt);
    std::printf("pan with every kind: median %.2f ms, p95 %.2f ms; notes median %.2f ms, p95 %.2f ms; ratio %.2f "
                "(goal p95 <= 16 ms, median <= 1.5x the notes): %s\n",
                facesPan.median, facesPan.p95, notesPan.median, notesPan.p95, facesRatio, facesMet ? "met" : "NOT MET");
    return facesMet;
}

inline bool linksPart() {
    // 500 link cards with their previews against the same cards as notes.
    const auto [linkNotesBuilt, linkNotesPan] = facesRun(linkBoard(false));
    const auto [linksBuilt, linksPan] = facesRun(linkBoard(true));
    const double linksRatio = linksBuilt / std::max(linkNotesBuilt, 0.01);
    const bool linksMet = linksRatio <= 1.5 && linksPan.p95 <= 16;
    std::printf("500 link cards with previews: items made %.1f ms, notes %.1f ms (%.2fx); pan median %.2f ms, p95 "
                "%.2f ms; notes p95 %.2f ms (goal <= 1.5x to build, p95 <= 16 ms): %s\n",
                linksBuilt, linkNotesBuilt, linksRatio, linksPan.median, linksPan.p95, linkNotesPan.p95,
                linksMet ? "met" : "NOT MET");
    return linksMet;
}

inline bool shotsPart() {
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
    const bool gridMet = withGrid.p95 <= 16 && gridRatio <= 1.2 && keystroke.median <= 4;
    std::printf("pan with a shots section of 300 framed shots: median %.2f ms, p95 %.2f ms; without it median %.2f ms, "
                "p95 %.2f ms; ratio %.2f; a keystroke in a tile median %.2f ms, p95 %.2f ms (goal p95 <= 16 ms, <= 1.2x "
                "the board without it, keystroke <= 4 ms): %s\n",
                withGrid.median, withGrid.p95, withoutGrid.median, withoutGrid.p95, gridRatio, keystroke.median,
                keystroke.p95, gridMet ? "met" : "NOT MET");
    return gridMet;
}

inline bool budgetPart() {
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
    const bool budgetMet = budgetRatio <= 1.2 && keystroke.median <= 4;
    std::printf("pan over a 300-line budget: p95 %.2f ms; without it p95 %.2f ms; ratio %.2f (goal <= 1.2x); "
                "a keystroke in an amount (update and scene difference): median %.2f ms, p95 %.2f ms (goal <= 4 ms): %s\n",
                budgetPan.p95, plainPan.p95, budgetRatio, keystroke.median, keystroke.p95, budgetMet ? "met" : "NOT MET");
    return budgetMet;
}

struct VideoBenchRun {
    Stats pan;
    double guiPerFrame = 0;  // ms of GUI-thread time per presented frame at rest
};

// The board shown with its videos playing (or, `posters`, with every control
// refused a file so only posters and notices are drawn): a 60-frame pan, then
// two seconds at rest measuring the GUI thread's time per frame presented.
inline VideoBenchRun videoBoardRun(const Board& stored, bool posters) {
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

// Six playing loops against their posters: the pan and the GUI thread's time at rest.
inline bool videosPart() {
    QTemporaryDir loops;
    const Board videoBoard = videoBenchBoard(loops.path());
    const VideoBenchRun posterRun = videoBoardRun(videoBoard, true);
    const VideoBenchRun videoRun = videoBoardRun(videoBoard, false);
    const double videoRatio = videoRun.pan.p95 / std::max(posterRun.pan.p95, 0.01);
    const bool videosMet = videoRun.pan.p95 <= 16 && videoRatio <= 1.3 && videoRun.guiPerFrame <= 1;
    std::printf("six 1080p loops: pan median %.2f ms, p95 %.2f ms; posters median %.2f ms, p95 %.2f ms; ratio %.2f; "
                "GUI thread %.3f ms per frame at rest (goal p95 <= 16 ms, <= 1.3x the posters, <= 1 ms a frame): %s\n",
                videoRun.pan.median, videoRun.pan.p95, posterRun.pan.median, posterRun.pan.p95, videoRatio,
                videoRun.guiPerFrame, videosMet ? "met" : "NOT MET");
    return videosMet;
}

}  // namespace CanvasBoardBench
