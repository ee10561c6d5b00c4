/*
 * Drives one window over a temporary store through a chain of states and hands a widget to `save`
 * at each one. A state is made by changing the model (screen, camera, editing, marks, active box),
 * and settle() runs before a changed state is saved. Window, root view and menus are built once,
 * so what one step leaves set carries into the next unless it is cleared. The order therefore
 * matters: home screen menus first, then the board with cards picked, then nothing picked, and the
 * board marked away at the very end.
 */
#include "StripShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/FormatStrip/FormatStrip.h"
#include "WendleUI/FormatStrip/PopTile.h"
#include "WendleUI/RootView/WendleMenus.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Board/BoardMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {
namespace strip_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// The menu is not popped up here, so adjustSize() gives it the size its items ask for before it is
// handed over.
void saveMenu(QMenu& menu, const QString& name, const std::function<void(QWidget&, const QString&)>& save) {
    menu.adjustSize();
    save(menu, name);
}

}  // namespace strip_shots
}  // namespace

void stripAndMenuStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace strip_shots;
    // Declared first so that it is destroyed last: the folder is removed after the window, the
    // model and this function's hold on the store are gone.
    QTemporaryDir dir;
    auto store = shotStore(dir);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::production, Date::now());
    // An iterator into board.sections, used again near the end. It stays valid because nothing
    // below adds or removes sections in this local board; a layout without a brief leaves it at
    // end() and the box state is skipped.
    const auto brief = std::find_if(board.sections.begin(), board.sections.end(),
                                    [](const BoardSection& s) { return s.kind == SectionKind::brief; });
    FreeCard note(QUuid::createUuid(), FreeKind::note, 80, 1200, 240, QStringLiteral("Bring the long lens"));
    note.fill = QStringLiteral("sage");
    FreeCard second(QUuid::createUuid(), FreeKind::note, 360, 1200, 240, QStringLiteral("Two spare batteries"));
    FreeCard heading(QUuid::createUuid(), FreeKind::heading, 640, 1200, 240, QStringLiteral("Day one"));
    board.free = {note, second, heading};
    store->saveBoards({board});
    WendleModel m(store);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Veskar"));
    window.menuBar()->addMenu(QStringLiteral("Help"));
    // The window owns the root view, so the raw pointer is never deleted here. The model is
    // declared before the window and so outlives the view that refers to it.
    auto* root = new WendleRootView(m, {}, &window);
    window.setCentralWidget(root);
    WendleMenus menus(*root, *window.menuBar());
    menus.setActive(true);
    window.resize(1100, 680);
    window.show();
    // The home screen first: the items that act only on a board are disabled there.
    settle();
    saveMenu(*menus.editMenu(), "menu-edit-home" + suffix, save);
    saveMenu(*menus.formatMenu(), "menu-format-home" + suffix, save);
    saveMenu(*menus.arrangeMenu(), "menu-arrange-home" + suffix, save);
    m.setScreen(WendleModel::Screen::board(board.id));
    settle();
    m.setZoom(0.8);
    m.setCamera({520, 1300});
    settle();

    m.setEditing(note.id);
    settle();
    save(*root, "strip-note" + suffix);
    // Editing ends before cards are marked, so the next picture is of the strip for cards and not
    // for a note's text.
    m.setEditing(std::nullopt);
    m.setSelection(second.id);
    m.setMarked({note.id, second.id, heading.id});
    settle();
    save(*root, "strip-cards" + suffix);
    m.setMarked({note.id, second.id});
    settle();
    // Two cards marked: Align acts on them, Distribute shows but cannot be chosen.
    if (std::unique_ptr<QMenu> cardMenu(root->boardView()->canvas()->cardMenu(note.id, nullptr)); cardMenu)
        saveMenu(*cardMenu, "card-menu-two-marked" + suffix, save);
    saveMenu(*menus.arrangeMenu(), "menu-arrange-two-marked" + suffix, save);
    // A strip without a colour tile, or a tile without a popup, skips this picture instead of
    // failing. The tile is closed again so that its popup does not stay open over the later
    // states.
    if (FormatStrip* strip = root->boardView()->addBar()->strip(); strip->coloursTile()) {
        strip->coloursTile()->setOpen(true);
        settle();
        if (QFrame* popup = strip->coloursTile()->popup()) save(*popup, "pop-tile" + suffix);
        strip->coloursTile()->setOpen(false);
    }
    if (brief != board.sections.end()) {
        m.setActiveBox(ActiveBox{brief->id, QStringLiteral("goal"), false});
        settle();
        save(*root, "strip-box" + suffix);
        m.setActiveBox(std::nullopt);
    }
    // Clears what the steps above picked, so the menus below can be compared with the two-marked
    // ones.
    m.setMarked({});
    m.setSelection(std::nullopt);
    settle();

    std::unique_ptr<QMenu> boardMenu(BoardMenu::build(m, board.id, {}, nullptr));
    saveMenu(*boardMenu, "board-menu" + suffix, save);
    saveMenu(*menus.formatMenu(), "menu-format" + suffix, save);
    saveMenu(*menus.arrangeMenu(), "menu-arrange" + suffix, save);
    saveMenu(*menus.editMenu(), "menu-edit" + suffix, save);
    saveMenu(*menus.fileMenu(), "menu-file" + suffix, save);
    // Comes last because nothing here takes the away mark back. The same menu objects are saved
    // again under new names.
    m.handoff().setAway(board.id, BoardAway{Date::now()});
    settle();
    saveMenu(*menus.fileMenu(), "menu-file-away" + suffix, save);
    saveMenu(*menus.editMenu(), "menu-edit-away" + suffix, save);
    saveMenu(*menus.formatMenu(), "menu-format-away" + suffix, save);
}
