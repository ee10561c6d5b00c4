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
#include "CanvasBoardBoards.h"
#include "CanvasBoardParts.h"
#include "CanvasBoardSteps.h"

#include "Platform/LargeBlocks.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace CanvasBoardBench;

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

    bool allMet = true;
    if (partWanted("frames")) allMet = framesPart(model, canvas, board);
    if (qEnvironmentVariableIsSet(kFramesOnly)) return allMet ? 0 : 1;
    if (partWanted("frames")) {
        const bool scaledMet = framesScaledBy2Part();
        allMet = allMet && scaledMet;
    }
    bool editMet = true, facesMet = true, linksMet = true, gridMet = true, budgetMet = true, videosMet = true;
    if (partWanted("edit")) editMet = editPart(model, canvas, board, stored);
    if (partWanted("faces")) facesMet = facesPart();
    if (partWanted("links")) linksMet = linksPart();
    if (partWanted("shots")) gridMet = shotsPart();
    if (partWanted("budget")) budgetMet = budgetPart();
    if (partWanted("videos")) videosMet = videosPart();
    const bool everyMet = allMet && editMet && facesMet && linksMet && gridMet && budgetMet && videosMet;
    std::printf("goal (all of the above): %s\n", everyMet ? "met" : "NOT met");
    return everyMet ? 0 : 1;
}
