/*
 * Draws free cards on a board, first on a bare BoardCanvas, then on a BoardView with its add bar
 * and presets panel. A Board is built in memory, CardScene saves it to a store in a temporary
 * folder and opens a model over it, and the states then change zoom, camera and selection through
 * the model. settle() runs between a change and its picture. The states pick cards by their index
 * in `board.free`, which ties them to the order everyCardKind lists them in.
 */
#include "CardShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Board/PresetsPanel.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {
namespace card_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// Cards in a grid of 280-point columns under the board's title.
FreeCard at(FreeKind kind, int column, double y, QString text = {}, QString title = {}, QString detail = {}) {
    // Column 3, for example, gives x = 140 + 3 × 280 = 980. A card of 240 leaves 40 of its column
    // free; a video, at 320, is wider than the column.
    const double width = kind == FreeKind::video ? 320 : 240;
    return FreeCard(QUuid::createUuid(), kind, 140 + column * 280, y, width, std::move(text), std::move(title), std::move(detail));
}

// Every kind of card, most written in, a few left empty.
Board everyCardKind() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::blank,
            Date::now());
    b.sections.clear();
    Shot shot = Board::blankShot();
    shot.number = QStringLiteral("7");
    shot.summary = QStringLiteral("Hands pull the rope taut");
    shot.framing = Framing::mediumClose;
    shot.movement = Movement::dollyBack;
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay"), {}, {}, {shot}}};
    FreeCard note = at(FreeKind::note, 0, 300, QStringLiteral("Open on the quay at first light; long lens, fog if we get it."));
    note.fill = QStringLiteral("butter");
    FreeCard list = at(FreeKind::list, 0, 560, {}, QStringLiteral("Kit"));
    list.items = {ListItem{QStringLiteral("Gaffer tape"), true}, ListItem{QStringLiteral("Drone batteries"), false},
                  ListItem{QString(), false}};
    FreeCard shotCard = at(FreeKind::shot, 3, 300);
    // The card holds only the shot's id; the shot itself is in the scene put into b.scenes above.
    shotCard.shot = shot.id;
    FreeCard column = at(FreeKind::column, 4, 300, {}, QStringLiteral("Day one"));
    FreeCard child = at(FreeKind::note, 4, 0, QStringLiteral("Call time 5:30"));
    // The column does not list its cards: the child names the column by id and is an entry of
    // b.free like the others.
    child.parent = column.id;
    FreeCard talent = at(FreeKind::talent, 3, 620, QStringLiteral("@ana.m"), QStringLiteral("Ana Moreno"),
                         QStringLiteral("Fisherman's daughter · Size 10"));
    talent.fill = QStringLiteral("mist");
    // Later states rely on these positions: 1 is the written note, 12 the Harbour blue swatch and
    // 15 the child in the column. Add new cards at the end, or change the indexes in
    // freeCardStates with them.
    b.free = {at(FreeKind::heading, 0, 230, QStringLiteral("Harbour at dawn")),
              note,
              at(FreeKind::note, 1, 300),
              at(FreeKind::image, 1, 560, {}, QStringLiteral("Reference from the recce")),
              at(FreeKind::video, 0, 860),
              at(FreeKind::link, 2, 300, {}, QStringLiteral("Tide tables"), QStringLiteral("https://tides.example.org")),
              at(FreeKind::file, 2, 470, {}, QStringLiteral("Location release.pdf")),
              at(FreeKind::board, 2, 640),
              list,
              at(FreeKind::place, 1, 860, {}, QStringLiteral("North quay"), QStringLiteral("Permit from the harbour master")),
              talent,
              shotCard,
              at(FreeKind::swatch, 4, 620, QStringLiteral("#1A2B3C"), QStringLiteral("Harbour blue")),
              at(FreeKind::swatch, 5, 620),
              column,
              child};
    return b;
}

// Keeps one stored board open for as long as its pictures are taken. The model is declared after
// the folder and so destroyed before it, while the folder still exists.
struct CardScene {
    QTemporaryDir dir;
    std::unique_ptr<WendleModel> model;

    explicit CardScene(const Board& board) {
        auto store = shotStore(dir);
        store->saveBoards({board});
        model = std::make_unique<WendleModel>(store);
        model->setScreen(WendleModel::Screen::board(board.id));
    }

    // The board on `canvas` at that size, zoom and camera, drawn.
    void look(BoardCanvas& canvas, const QUuid& board, QSize size, double zoom, Point camera) {
        // Zoom and camera are set after the board is open and settled, so whatever opening does to
        // the view comes first and cannot replace them.
        canvas.resize(size);
        canvas.show();
        canvas.showBoard(board);
        settle();
        model->setZoom(zoom);
        model->setCamera(camera);
        settle();
    }
};

}  // namespace card_shots
}  // namespace

void freeCardStates(const QString& suffix, const QString&, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace card_shots;
    for (const bool away : {false, true}) {
        Board board = everyCardKind();
        if (away) board.away = BoardAway{Date::now()};
        CardScene scene(board);
        BoardCanvas canvas(*scene.model);
        // At 0.75 the canvas of 1440 × 900 takes in 1920 × 1200 board points, room for the six
        // columns, the last of which starts at 140 + 5 × 280 = 1540.
        scene.look(canvas, board.id, {1440, 900}, 0.75, {980, 720});
        save(canvas, (away ? QStringLiteral("cards-every-kind-read-only") : QStringLiteral("cards-every-kind")) + suffix);
        if (away) continue;
        scene.model->setZoom(1);
        scene.model->setCamera({640, 560});
        scene.model->setSelection(board.free[1].id);
        settle();
        save(canvas, "cards-picked-with-pill" + suffix);
        scene.model->setSelection(board.free[12].id);
        scene.model->setCamera({1300, 700});
        settle();
        save(canvas, "cards-picked-swatch" + suffix);
        // The card inside the column, picked with its own pill.
        scene.model->setSelection(board.free[15].id);
        scene.model->setCamera({1380, 480});
        settle();
        save(canvas, "cards-picked-in-column" + suffix);
    }
    {
        // Words too long for their cards: an address pasted into a list, a
        // column, a heading and a place, each broken onto the lines below.
        Board board = everyCardKind();
        // Ends in a run of 40 letters with no space or hyphen to break at.
        const QString address = QStringLiteral("https://drive.example.com/share/harbour-launch-film-recce-") + QString(40, u'x');
        FreeCard list = at(FreeKind::list, 0, 300, {}, QStringLiteral("Kit"));
        list.items = {ListItem{address, false}, ListItem{QStringLiteral("Gaffer tape"), true}};
        board.free = {at(FreeKind::heading, 0, 500, address), list, at(FreeKind::column, 1, 300, {}, address),
                      at(FreeKind::place, 2, 300, {}, address, address)};
        CardScene scene(board);
        BoardCanvas canvas(*scene.model);
        scene.look(canvas, board.id, {1100, 760}, 1, {520, 560});
        save(canvas, "cards-long-words" + suffix);
    }
    Board board = everyCardKind();
    board.sections = {BoardSection(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"))};
    CardScene scene(board);
    BoardView view(*scene.model);
    view.resize(1100, 760);
    view.show();
    view.showBoard(board.id);
    settle();
    save(view, "board-add-bar" + suffix);
    // The panel is fetched and saved only after the click has opened it and settled, as a widget
    // of its own, then closed before the view goes away.
    view.addBar()->presetsButton()->click();
    settle();
    save(*view.addBar()->presetsPanel(), "board-presets-panel" + suffix);
    view.addBar()->presetsPanel()->close();
}
