/*
 * Drives a real board screen through its states and saves each one. Boards are written to a
 * temporary store first, the model is opened over that store, and a root view shows whichever
 * board the model is set to. Changes are made through the model or by mouse events sent to the
 * canvas, and the event loop is left to settle before a picture is taken. Moves and edits made for
 * a picture are mostly undone after it, because later steps rely on the positions and ids read
 * earlier. The sections' words come last, over a store and a model of their own.
 */
#include "BoardShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {
namespace board_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// Sends a left-button mouse event to the canvas's viewport, where a scroll area receives its mouse
// input. Qt reports no button as the cause of a move, so a drag is told only by `held`; a release
// passes no held button, as the button is already up. The event is handled before the call
// returns.
void mouse(BoardCanvas& canvas, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

Board productionBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::production,
            Date::now());
    // Relies on the production layout starting with at least one scene that has a shot.
    b.scenes.at(0).shots.at(0).summary = QStringLiteral("Quay at first light, long lens");
    // Taken by reference, so the items and words land in the board itself and not in a copy.
    for (BoardSection& s : b.sections) {
        if (s.kind == SectionKind::moodboard)
            for (int i = 0; i < 3; ++i) s.items.push_back(MediaItem(QUuid::createUuid(), QStringLiteral("missing.jpg"), 1.5, std::nullopt, false));
        if (s.kind == SectionKind::logistics) s.text[QStringLiteral("days")] = QStringLiteral("Tue 12 and Wed 13 May");
    }
    return b;
}

// A pitch board of written and empty text panels and boxes.
Board wordsBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Walking shoes: spring pitch"), QStringLiteral("Northwind"),
            LayoutKind::blank, Date::now());
    b.scenes.clear();
    // Sections are added in the order of the calls, and sectionWordsStates counts on the brief
    // being the first. An empty text map gives a section whose boxes are still to be written.
    const auto add = [&](SectionKind kind, const QString& title, TextMap text) {
        BoardSection section(QUuid::createUuid(), kind, title, {}, std::move(text));
        section.height = 520;
        b.sections.push_back(section);
    };
    add(SectionKind::brief, QStringLiteral("Brief"),
        {{QStringLiteral("goal"), QStringLiteral("Show the shoes on real walks to work, not on a runway.")},
         {QStringLiteral("wants"), QStringLiteral("Bright daylight\n  Candid, relaxed talent\nLabels clear")}});
    add(SectionKind::cover, QStringLiteral("Cover"), {});
    add(SectionKind::idea, QStringLiteral("Idea"),
        {{QStringLiteral("body"), QStringLiteral("A city wakes up on foot. Three people, three walks, one pair of shoes each.")}});
    add(SectionKind::beats, QStringLiteral("Beats"), {});
    return b;
}

// The written sections, typing in a box, the same read-only, and a narrow window.
void sectionWordsStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board written = wordsBoard();
    // Built by a second call, so it has the same words under a different id. Its away mark is what
    // makes it the read-only one.
    Board away = wordsBoard();
    away.away = BoardAway{Date::now()};
    store->saveBoards({written, away});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 800);
    root.show();
    m.setScreen(WendleModel::Screen::board(written.id));
    settle();
    // Without a board view there is nothing to type in, so the function stops before its first
    // picture.
    auto* view = qobject_cast<BoardView*>(root.shownPage());
    if (!view) return;
    save(root, "board-section-words" + suffix);
    // The goal box typed in, the click's caret at the end of its words.
    BoardCanvas& canvas = *view->canvas();
    const Board& b = *m.boardHandle(written.id);
    // Section positions are worked out from the layout and not stored, so they are asked for here.
    // The click goes 60 to the right of and 110 below the brief's top left corner, inside the goal
    // box, and is turned from board into viewport coordinates.
    const Rect brief = sectionFrames(b.sections, b).value(b.sections.at(0).id);
    const QPointF goal = canvas.viewportPoint({brief.minX() + 60, brief.minY() + 110});
    // Press and release at one point make a click, not a drag.
    mouse(canvas, QEvent::MouseButtonPress, goal, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, goal, Qt::NoButton);
    settle();
    save(root, "board-section-box-typing" + suffix);
    // Typing is ended before the other board is shown, so the read-only picture has no active box.
    m.setActiveBox(std::nullopt);
    m.setScreen(WendleModel::Screen::board(away.id));
    settle();
    save(root, "board-section-words-read-only" + suffix);
    // The narrowest window with a long name: Tidy up's icon alone, the name cut short.
    root.resize(root.minimumSizeHint().width(), 800);
    m.setScreen(WendleModel::Screen::board(written.id));
    // Renamed through the model, so the open top bar gets the new name.
    m.update(written.id, [](Board& board) {
        board.title = QStringLiteral("Walking shoes: the spring pitch for the city campaign, with the studio's own crew");
    });
    settle();
    save(root, "board-screen-narrow" + suffix);
}

}  // namespace board_shots
}  // namespace

void boardScreenStates(const QString& suffix, const QString& folder,
                       const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace board_shots;
    Q_UNUSED(folder);
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board full = productionBoard();
    // No title, no client and no sections, but a parent: the top bar has to name an untitled board
    // that belongs to another.
    Board empty(QUuid::createUuid(), QString(), QString(), LayoutKind::blank, Date::now());
    empty.sections.clear();
    empty.parent = full.id;
    store->saveBoards({full, empty});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 800);
    root.show();
    m.setScreen(WendleModel::Screen::board(full.id));
    settle();
    auto* view = qobject_cast<BoardView*>(root.shownPage());
    if (!view) return;
    save(root, "board-screen" + suffix);
    m.setTab(WendleModel::BoardTab::shots);
    settle();
    save(root, "board-screen-shots" + suffix);
    // Back to the board tab first, so the child board isn't pictured on its shots.
    m.setTab(WendleModel::BoardTab::board);
    m.setScreen(WendleModel::Screen::board(empty.id));
    settle();
    save(root, "board-screen-untitled-child" + suffix);
    m.setScreen(WendleModel::Screen::board(full.id));
    settle();

    // A section on the move, then one being sized, with the pointer still down.
    BoardCanvas& canvas = *view->canvas();
    const Board& b = *m.boardHandle(full.id);
    const Rect frame = sectionFrames(b.sections, b).value(b.sections.at(1).id);
    // A point near the top left of the second section, 40 in and 10 down, on the strip a section
    // is dragged by.
    const QPointF strip = canvas.viewportPoint({frame.minX() + 40, frame.minY() + 10});
    mouse(canvas, QEvent::MouseButtonPress, strip, Qt::LeftButton);
    // The button stays down until the picture is saved, because letting go would end the move.
    mouse(canvas, QEvent::MouseMove, strip + QPointF(60, 90), Qt::LeftButton);
    settleEasing();
    save(root, "board-section-moving" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, strip + QPointF(60, 90), Qt::NoButton);
    // With the move undone, `frame` is right again, and the corner below can be taken from it.
    m.undo();
    // Just outside the bottom right corner. Dragging it 80 left and 60 up makes the section
    // smaller.
    const QPointF corner = canvas.viewportPoint({frame.maxX() + 1, frame.maxY() + 1});
    mouse(canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, corner + QPointF(-80, -60), Qt::LeftButton);
    settle();
    save(root, "board-section-sizing" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, corner + QPointF(-80, -60), Qt::NoButton);
    m.undo();
    settle();

    // Asks a question, saves the dialog it brings up and turns it down, so nothing is deleted and
    // the next question finds the same board. If no dialog comes up, the picture is left out and
    // the run goes on.
    const auto question = [&](const QString& name, const std::function<void()>& ask) {
        ask();
        settle();
        if (QDialog* dialog = root.presenter().presented()) {
            save(*dialog, name + suffix);
            dialog->reject();
        }
        settle();
    };
    const BoardSection* mood = nullptr;
    const BoardSection* logistics = nullptr;
    for (const BoardSection& s : b.sections) {
        if (s.kind == SectionKind::moodboard) mood = &s;
        if (s.kind == SectionKind::logistics) logistics = &s;
    }
    if (mood) question(QStringLiteral("board-question-section"), [&] { m.sections().setAskDeleteSection(mood->id); });
    if (logistics)
        question(QStringLiteral("board-question-row"),
                 [&] { m.sections().setAskDeleteRow(ActiveBox{logistics->id, QStringLiteral("days"), false}); });
    question(QStringLiteral("board-question-shot"), [&] { m.shots().setAskDeleteShot(b.scenes.at(0).shots.at(0).id); });
    if (mood) {
        // A section named with a pasted page of words, cut with a mark; the
        // name taken back after.
        const QUuid moodId = mood->id;
        // The edit finds the section by its copied id, not through the pointer kept from the loop
        // above. The name is 32 characters taken 150 times, 4800 in all.
        m.update(full.id, [moodId](Board& board) {
            for (BoardSection& s : board.sections)
                if (s.id == moodId) s.title = QStringLiteral("Spring campaign for the harbour ").repeated(150);
        });
        question(QStringLiteral("board-question-section-long-name"), [&] { m.sections().setAskDeleteSection(moodId); });
        m.undo();
        settle();
    }

    view->openShortcuts();
    settle();
    // Searched for from the window, since the sheet isn't one of the presenter's dialogs asked for
    // above.
    if (auto* sheet = root.window()->findChild<ShortcutsSheet*>()) {
        save(*sheet, "board-shortcuts" + suffix);
        sheet->reject();
    }
    settle();
    sectionWordsStates(suffix, save);
}
