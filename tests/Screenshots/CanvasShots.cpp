/*
 * Puts boards on a canvas and saves it empty, full, zoomed out, in the middle of a drag, with
 * other grids and backdrops, with sections picked by Tab, and before and after a section is moved.
 * Most of the first states share one canvas and build on each other, so selection, marks and
 * camera are reset between them where needed. The Tab and move states make their own boards,
 * untouched by those changes. Drags are played by sending mouse events to the viewport, and the
 * picture is taken before the button is released.
 */
#include "CanvasShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>

namespace {
namespace canvas_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// A board with its production sections and a field of notes, headings and lines below them.
Board fullBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::production,
            Date::now());
    const QStringList words{QStringLiteral("Opening on the quay at first light, long lens, fog if we get it"),
                            QStringLiteral("Talent: two fishermen, one child"), QStringLiteral("Drone permit for the harbour"),
                            QStringLiteral("Music: sparse piano, builds at the reveal"),
                            QStringLiteral("Wardrobe in muted blues and greys")};
    const QStringList fills{QString(), QStringLiteral("butter"), QStringLiteral("mist"), QString(), QStringLiteral("sage")};
    // Fifteen cards in five columns 260 apart and three rows 200 apart. Card 7 is in column 2 of
    // row 1, at x 680 and y 1380. Cards 0, 5 and 10 start the rows as headings, "Quay, day 1" to
    // "Quay, day 3". At 220 wide, each card leaves a gap of 40 to the next.
    for (int i = 0; i < 15; ++i) {
        // A heading is as tall as its lines: one short enough for the rows 200 points apart.
        const bool heading = i % 5 == 0;
        FreeCard card(QUuid::createUuid(), heading ? FreeKind::heading : FreeKind::note, 160 + (i % 5) * 260,
                      1180 + (i / 5) * 200, 220, heading ? QStringLiteral("Quay, day %1").arg(i / 5 + 1) : words[i % words.size()]);
        // An empty name means the card keeps its default fill, so the field is left unset.
        if (!fills[i % fills.size()].isEmpty()) card.fill = fills[i % fills.size()];
        b.free.push_back(card);
    }
    // Lines join cards by id, so they can be added only after the cards: one along the first row,
    // and one from card 6 in the second row to card 12 in the third.
    b.lines.push_back(Line(QUuid::createUuid(), b.free[1].id, b.free[2].id, 380, 1240, 420, 1240));
    b.lines.push_back(Line(QUuid::createUuid(), b.free[6].id, b.free[12].id, 560, 1440, 720, 1600));
    return b;
}

// Keeps a board's folder and model alive together. Members are destroyed in reverse order, so the
// folder, declared first, goes after the model that works over it.
struct CanvasScene {
    QTemporaryDir dir;
    std::unique_ptr<WendleModel> model;
    Board board;

    explicit CanvasScene(Board b) : board(std::move(b)) {
        auto store = shotStore(dir);
        store->saveBoards({board});
        // Held by pointer because the model needs a store that is made and filled in the
        // constructor's body.
        model = std::make_unique<WendleModel>(store);
        model->setScreen(WendleModel::Screen::board(board.id));
    }
};

// A canvas of `size` showing its scene's board.
struct ShownCanvas : CanvasScene {
    // The canvas refers to the model, which the base class has already built by the time this
    // member is made. On the way out the canvas goes first.
    BoardCanvas canvas;

    ShownCanvas(Board b, QSize size) : CanvasScene(std::move(b)), canvas(*model) {
        canvas.resize(size);
        canvas.show();
        canvas.showBoard(board.id);
        settle();
    }
};

// The position is in viewport pixels. `button` is the one that changed and `held` the ones down
// after the event: left and left for a press, none and left for a move, left and none for a
// release. It does not settle, so callers do that before saving.
void mouse(BoardCanvas& canvas, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

// Sent to the canvas itself, unlike the mouse events, and settled each time so that the picked
// section is up to date for the next check.
void tab(BoardCanvas& canvas) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &press);
    settle();
}

// A section picked with Tab: the production board's first section, and its
// first picture section, given a title that runs far past its width.
void sectionTabStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    Board b = fullBoard();
    const auto pictures = std::find_if(b.sections.begin(), b.sections.end(), [](const BoardSection& s) {
        return s.kind == SectionKind::references || s.kind == SectionKind::moodboard;
    });
    // Without a picture section there is nothing to give the long title, and neither picture is
    // taken.
    if (pictures == b.sections.end()) return;
    pictures->title = QStringLiteral("References for the harbour launch film, the quay at first light and the "
                                     "fishermen's boats coming in through the fog, gathered from the whole crew");
    // The id is taken now because the scene works on its own copy of the board; the id is the same
    // in both.
    const QUuid longOne = pictures->id;
    ShownCanvas scene(b, {1280, 800});
    BoardCanvas& canvas = scene.canvas;
    canvas.setFocus(Qt::TabFocusReason);
    tab(canvas);
    save(canvas, "canvas-section-tabbed" + suffix);
    // Tabs on until the long-titled section is picked. The limit of 40 keeps a section that is
    // never reached from looping for ever; the picture is then taken of whatever is picked.
    for (int i = 0; i < 40 && scene.model->pickedSection() != longOne; ++i) tab(canvas);
    save(canvas, "canvas-section-tabbed-long" + suffix);
}

}  // namespace canvas_shots
}  // namespace

void canvasStates(const QString& suffix, const QString& folder,
                  const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace canvas_shots;
    {
        // In a block of its own, so the empty board's canvas, model and folder are gone before the
        // full board is set up.
        Board empty(QUuid::createUuid(), QString(), QString(), LayoutKind::blank, Date::now());
        empty.sections.clear();
        ShownCanvas scene(empty, {1100, 700});
        save(scene.canvas, "canvas-empty" + suffix);
    }
    ShownCanvas scene(fullBoard(), {1280, 800});
    BoardCanvas& canvas = scene.canvas;
    WendleModel& m = *scene.model;
    m.setZoom(1);
    // The cards reach from x 160 to 1420, so 800 is close to their middle.
    m.setCamera({800, 1400});
    m.setSelection(scene.board.free[6].id);
    settle();
    save(canvas, "canvas-full-100" + suffix);
    {
        // Twice the pixels with a ratio of 2: the canvas still paints as 1280 by 800, but into
        // 2560 by 1600, which shows detail a plain picture hides. It is written straight to the
        // folder and does not pass through `save`.
        QPixmap pixmap(canvas.size() * 2);
        pixmap.setDevicePixelRatio(2);
        // The cast is needed because QGraphicsView has a render of its own that hides the
        // widget's.
        static_cast<QWidget&>(canvas).render(&pixmap);
        pixmap.save(folder + "/canvas-full-scale2" + suffix + ".png");
    }
    m.setZoom(0.3);
    m.setCamera({900, 900});
    settle();
    save(canvas, "canvas-full-30" + suffix);

    m.setZoom(0.8);
    m.setCamera({700, 1350});
    // The card picked for the earlier pictures is let go so that only the marquee shows.
    m.setSelection(std::nullopt);
    mouse(canvas, QEvent::MouseButtonPress, {80, 60}, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {300, 200}, Qt::NoButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {620, 380}, Qt::NoButton, Qt::LeftButton);
    settle();
    // Saved while the button is still down, since the release ends the drag.
    save(canvas, "canvas-marquee" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, {620, 380}, Qt::LeftButton, Qt::NoButton);

    // Clears what the marquee marked, so that the marks do not show in the line picture.
    m.setMarked({});
    m.lines().setLineMode(true);
    mouse(canvas, QEvent::MouseButtonPress, {200, 500}, Qt::LeftButton, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {520, 600}, Qt::NoButton, Qt::LeftButton);
    settle();
    save(canvas, "canvas-line-mode" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, {520, 600}, Qt::LeftButton, Qt::NoButton);

    m.update(scene.board.id, [](Board& b) { b.grid = Palette::Grid::lines; });
    settle();
    save(canvas, "canvas-line-grid" + suffix);
    m.update(scene.board.id, [](Board& b) {
        b.backdrop = QStringLiteral("#1C2530");
        // The grid is still set to lines from the update above, so it is set back to dots along
        // with the backdrop.
        b.grid = Palette::Grid::dots;
    });
    settle();
    save(canvas, "canvas-dark-backdrop" + suffix);
    sectionTabStates(suffix, save);
    canvasShiftStates(suffix, save);
}

void canvasShiftStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace canvas_shots;
    Board b = fullBoard();
    // The first section is the one retitled and moved, so there must be one.
    if (b.sections.empty()) return;
    b.sections.front().title = QStringLiteral("Hero frame for the harbour launch film, the quay at first light with the "
                                              "fishermen's boats coming in through the fog");
    ShownCanvas scene(b, {1280, 800});
    WendleModel& m = *scene.model;
    m.setZoom(0.5);
    m.setCamera({900, 900});
    settle();
    save(scene.canvas, "canvas-shift-before" + suffix);
    const Board& shown = *m.boardHandle(b.id);
    const Rect first = sectionFrames(shown.sections, shown).value(b.sections.front().id);
    // Moves the frame's top left corner to -300, -200 wherever it was. From 160, 236 the offset
    // would be -460, -436. The size stays the same.
    m.sections().placeSection(b.sections.front().id, first.offset(-first.minX() - 300, -first.minY() - 200), false, b.id);
    settle();
    save(scene.canvas, "canvas-shift-moved" + suffix);
    // Undo and redo act on the placement just made, so the last two pictures should match the
    // first and the second.
    m.undo();
    settle();
    save(scene.canvas, "canvas-shift-undone" + suffix);
    m.redo();
    settle();
    save(scene.canvas, "canvas-shift-redone" + suffix);
}
