#include "DragShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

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
    b.free = {card(FreeKind::heading, 160, 200, QStringLiteral("Day one")),
              card(FreeKind::note, 160, 300, QStringLiteral("Opening on the quay at first light")),
              card(FreeKind::note, 460, 300, QStringLiteral("Drone permit for the harbour"), QStringLiteral("butter")),
              card(FreeKind::note, 820, 430, QStringLiteral("Wardrobe in muted blues and greys"), QStringLiteral("sage"))};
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
    b.lines.push_back(bent);
    return b;
}

void mouse(BoardCanvas& canvas, QEvent::Type type, Point at) {
    const QPointF p = canvas.viewportPoint(at);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, canvas.viewport()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

}  // namespace drag_shots
}  // namespace

void dragStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace drag_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board board = dragBoard();
    store->saveBoards({board});
    WendleModel model(store);
    model.setScreen(WendleModel::Screen::board(board.id));
    BoardCanvas canvas(model);
    canvas.resize(1280, 800);
    canvas.show();
    canvas.showBoard(board.id);
    model.setZoom(1);
    model.setCamera({640, 620});
    settle();

    // The last note held mid-drag, its top snapping to the second note's top.
    const Point from{900, 450};
    mouse(canvas, QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 4; ++step) mouse(canvas, QEvent::MouseMove, {from.x + step * 10, from.y - step * 32.5});
    settleEasing();
    save(canvas, "canvas-drag-guides" + suffix);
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
}
