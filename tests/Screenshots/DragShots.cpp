/*
 * Plays mouse gestures on a board canvas and takes the picture while the button is still down, so
 * guides, a lifted box or a live size can be seen. dragStates moves a card, then picks a card and
 * a line; boxStates moves and sizes the boxes of a brief on a board of its own. OpenBoard stores a
 * board and opens a model and canvas on it, and `mouse` turns board points into viewport
 * positions. A gesture runs press, moves, picture, release; a move is undone before the next
 * picture.
 */
#include "DragShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

namespace {
namespace drag_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


FreeCard card(FreeKind kind, double x, double y, const QString& text, std::optional<QString> fill = {}) {
    FreeCard c(QUuid::createUuid(), kind, x, y, 220, text);
    c.fill = std::move(fill);
    return c;
}

// Three notes and a heading in a loose row, and lines in every style below them.
Board dragBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::blank,
            Date::now());
    b.sections.clear();
    // Positions are used elsewhere: 1 and 2 are the ends of the plain line below, 2 and 3 of the
    // bent one, and dragStates picks 1 and drags 3.
    b.free = {card(FreeKind::heading, 160, 200, QStringLiteral("Day one")),
              card(FreeKind::note, 160, 300, QStringLiteral("Opening on the quay at first light")),
              card(FreeKind::note, 460, 300, QStringLiteral("Drone permit for the harbour"), QStringLiteral("butter")),
              card(FreeKind::note, 820, 430, QStringLiteral("Wardrobe in muted blues and greys"), QStringLiteral("sage"))};
    // Only the look of a line: an empty value leaves the line's own field unset, so the first row
    // is a line with nothing chosen.
    struct Style {
        std::optional<QString> arrows, colour, label;
        std::optional<bool> dashed;
        std::optional<int> weight;
        std::optional<double> curve;
    };
    const Style styles[] = {
        {{}, {}, {}, {}, {}, {}},
        {QStringLiteral("both"), QStringLiteral("rust"), QStringLiteral("Cut to"), {}, 3, {}},
        {QStringLiteral("none"), QStringLiteral("teal"), {}, true, 1, {}},
        {{}, QStringLiteral("plum"), QStringLiteral("Then"), true, {}, 0.2},
        {{}, {}, {}, {}, 3, -0.25},
    };
    double y = 640;
    for (const Style& s : styles) {
        // A loose line has no card ids and carries its own ends. Rows start at y = 640, 710, 780,
        // 850 and 920, each falling 30 from x = 160 to 560.
        Line line(QUuid::createUuid(), std::nullopt, std::nullopt, 160, y, 560, y + 30);
        line.arrows = s.arrows;
        line.colour = s.colour;
        line.label = s.label;
        line.dashed = s.dashed;
        line.weight = s.weight;
        line.curve = s.curve;
        b.lines.push_back(line);
        y += 70;
    }
    b.lines.push_back(Line(QUuid::createUuid(), b.free[1].id, b.free[2].id, 0, 0, 0, 0));
    Line bent(QUuid::createUuid(), b.free[2].id, b.free[3].id, 0, 0, 0, 0);
    bent.curve = 0.2;
    bent.label = QStringLiteral("Then wardrobe");
    // Has to stay the last line: dragStates picks it as lines.back().
    b.lines.push_back(bent);
    return b;
}

void mouse(BoardCanvas& canvas, QEvent::Type type, Point at) {
    const QPointF p = canvas.viewportPoint(at);
    // As Qt reports a mouse: `button` names the one that changed, so a move has none, while
    // `buttons` holds those still down, so a release has none there and a drag's move has the left
    // one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, canvas.viewport()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

// The pointer moved over a board point with no button held, as before a press.
void hoverAt(BoardCanvas& canvas, Point at) {
    const QPointF p = canvas.viewportPoint(at);
    QMouseEvent event(QEvent::MouseMove, p, canvas.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

// A board stored and open on a canvas of 1280 × 800.
struct OpenBoard {
    // The members' order matters: `dir` comes first, so it exists when `store` is made from it,
    // and it is destroyed last, after the canvas, model and store.
    explicit OpenBoard(const Board& board) : store(shotStore(dir)) {
        store->saveBoards({board});
        model = std::make_unique<WendleModel>(store);
        model->setScreen(WendleModel::Screen::board(board.id));
        canvas = std::make_unique<BoardCanvas>(*model);
        canvas->resize(1280, 800);
        canvas->show();
        canvas->showBoard(board.id);
    }
    QTemporaryDir dir;
    std::shared_ptr<Storage> store;
    std::unique_ptr<WendleModel> model;
    std::unique_ptr<BoardCanvas> canvas;
};

// A hero section beside a written brief whose boxes were placed by hand, a note below.
Board boxBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::blank,
            Date::now());
    BoardSection hero(QUuid::createUuid(), SectionKind::hero, QStringLiteral("Hero film"));
    BoardSection brief(QUuid::createUuid(), SectionKind::brief, QStringLiteral("Brief"), {},
                       {{QStringLiteral("goal"), QStringLiteral("A launch film for the new harbour ferries: calm, bright, "
                                                                "the city seen from the water at first light.")},
                        {QStringLiteral("deliverables"), QStringLiteral("Hero film · 30 s\nCut-downs · 9:16 + 16:9\nStills")},
                        {QStringLiteral("wants"), QStringLiteral("Bright daylight\nCandid, relaxed crew\nThe logo on the bow")}});
    brief.width = 900;
    brief.height = 640;
    // The keys are those of the texts above, and the boxes fit in the 900 × 640 set for the
    // section: the furthest right edge is 470 + 400 = 870, the lowest 260 + 180 = 440.
    brief.boxes = std::map<QString, BoxFrame>{{QStringLiteral("goal"), BoxFrame{0, 0, 420, 200, 1}},
                                              {QStringLiteral("deliverables"), BoxFrame{470, 0, 400, 200, 2}},
                                              {QStringLiteral("wants"), BoxFrame{0, 260, 420, 180, 3}}};
    b.sections = {hero, brief};
    b.scenes.clear();
    return b;
}

void boxStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    const Board board = boxBoard();
    OpenBoard open(board);
    WendleModel& model = *open.model;
    BoardCanvas& canvas = *open.canvas;
    settle();
    const Board& shown = *model.boardHandle(board.id);
    const QUuid brief = shown.sections[1].id;
    const SectionFrameMap frames = sectionFrames(shown.sections, shown);
    Rect goal, wants;
    // Finds both boxes by section and key; their frames are in board points, as the mouse helpers
    // expect.
    for (const PlacedBox& p : placedBoxes(shown.sections, frames, shown, false)) {
        if (p.section == brief && p.key == QStringLiteral("goal")) goal = p.frame;
        if (p.section == brief && p.key == QStringLiteral("wants")) wants = p.frame;
    }
    const Rect area = frames.value(brief);
    model.setZoom(0.9);
    model.setCamera({area.midX(), area.midY()});
    settle();

    // The goal picked: its outline and handles.
    model.setActiveBox(ActiveBox{brief, QStringLiteral("goal"), false});
    settle();
    save(canvas, "canvas-box-active" + suffix);

    // The wants held mid-move, lifted, its left edge snapped 10 right of the goal's.
    const Point from{wants.minX() + 80, wants.minY() + 18};
    hoverAt(canvas, from);
    mouse(canvas, QEvent::MouseButtonPress, from);
    // Four steps of 107 bring the left edge to 428 from the goal's own left edge. The goal is 420
    // wide, so 10 past its right edge is 430, and the last 2 are left to the snap.
    for (int step = 1; step <= 4; ++step) mouse(canvas, QEvent::MouseMove, {from.x + step * 107, from.y + step * 4});
    settleEasing();
    save(canvas, "canvas-box-lifted" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, {from.x + 428, from.y + 16});
    settle();
    // Puts the wants back, so the next picture shows the layout the frames were measured in.
    model.undo();
    settle();

    // The goal sized by its corner, its words wrapping at the live width.
    const Point corner{goal.maxX() - 4, goal.maxY() - 4};
    hoverAt(canvas, corner);
    hoverAt(canvas, corner);
    mouse(canvas, QEvent::MouseButtonPress, corner);
    // Pulls the corner 160 left and 100 down in all, taking the 420 × 200 goal towards 260 × 300.
    for (int step = 1; step <= 4; ++step) mouse(canvas, QEvent::MouseMove, {corner.x - step * 40, corner.y + step * 25});
    settleEasing();
    save(canvas, "canvas-box-resizing" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, {corner.x - 160, corner.y + 100});
    settle();
}

}  // namespace drag_shots
}  // namespace

void dragStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace drag_shots;
    const Board board = dragBoard();
    OpenBoard open(board);
    WendleModel& model = *open.model;
    BoardCanvas& canvas = *open.canvas;
    model.setZoom(1);
    model.setCamera({640, 620});
    settle();

    // The last note held mid-drag, its top snapping to the second note's top.
    const Point from{900, 450};
    mouse(canvas, QEvent::MouseButtonPress, from);
    // Going up 4 × 32.5 = 130 takes the note's top from 430 to 300, which is the second note's
    // top.
    for (int step = 1; step <= 4; ++step) mouse(canvas, QEvent::MouseMove, {from.x + step * 10, from.y - step * 32.5});
    settleEasing();
    save(canvas, "canvas-drag-guides" + suffix);
    // Released where the last move ended, so letting go adds no further move.
    mouse(canvas, QEvent::MouseButtonRelease, {from.x + 40, from.y - 130});
    settle();
    model.undo();

    // A picked note with its resize handle, and a picked line with its end handles.
    model.setSelection(board.free[1].id);
    settle();
    save(canvas, "canvas-card-handle" + suffix);
    model.setSelection(board.lines.back().id);
    settle();
    save(canvas, "canvas-line-styles" + suffix);

    boxStates(suffix, save);
}
