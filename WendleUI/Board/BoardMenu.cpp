/*
 * Builds the board's context menu, wiring each item straight to the model. What can be undone or
 * redone is read once, while building, so a menu kept for a second opening would show stale
 * states. The pointer's place and the board in front are read when an item is picked. The closures
 * hold the model by reference, so it must outlive the menu.
 */
#include "WendleUI/Board/BoardMenu.h"

#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Menus/MenuWords.h"
#include "WendleUI/Small/PickedByKeys.h"
#include "WendleUI/Styling/BackdropItems.h"
#include "WendleUI/Styling/StylingWords.h"

#include <QMenu>

namespace wendle::BoardMenu {

namespace {

// The title is a function, so its text is fetched while the menu is being built. The tag is the
// name ToolUse::useTool knows the tool by.
struct AddItem {
    QString (*title)();
    const char* tag;
};

// Picked with keys, the colour panel a new swatch opens takes the keyboard,
// as a new note does by opening for typing.
void addTools(QMenu& menu, const std::vector<AddItem>& items, WendleModel& model, const QUuid& board,
              const ToolUse::Reach& tools) {
    PickedByKeys::follow(&menu);
    for (const AddItem& item : items) {
        const QString tag = QString::fromLatin1(item.tag);
        QAction* action = menu.addAction(item.title());
        // Board, tools and tag are copied, because the action fires long after addTools has
        // returned. The menu can be held by reference, as it is also the connection's context:
        // once it is gone, so is the connection.
        QObject::connect(action, &QAction::triggered, &menu, [&model, &menu, board, tools, tag] {
            // Kept in a named local so that it lasts until useTool has returned; as a temporary it
            // would be gone before the tool ran.
            const ColourPanel::ByKeyboard keys(PickedByKeys::picked(&menu));
            ToolUse::useTool(tag, model.viewport().pointer(), model, board, tools);
        });
    }
}

}  // namespace

// The menu belongs to the parent; with a null parent the caller has to delete it.
QMenu* build(WendleModel& model, const QUuid& board, const Reach& reach, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("boardMenu"));
    QAction* undo = menu->addAction(MenuWords::undo());
    undo->setEnabled(model.canUndo());
    QObject::connect(undo, &QAction::triggered, menu, [&model] { model.undo(); });
    QAction* redo = menu->addAction(MenuWords::redo());
    redo->setEnabled(model.canRedo());
    QObject::connect(redo, &QAction::triggered, menu, [&model] { model.redo(); });
    menu->addSeparator();
    // The closure's own share keeps the pasteboard alive after the caller's Reach is gone. It may
    // be null, and Paste then does nothing.
    const std::shared_ptr<Pasteboard> pasteboard = reach.pasteboard;
    QObject::connect(menu->addAction(MenuWords::paste()), &QAction::triggered, menu, [&model, pasteboard] {
        if (model.boardInFront() && pasteboard) model.clipboard().command(BoardClipboard::Command::paste, pasteboard);
    });
    // Works on the board in front at the moment of the click, not the one the menu was built for,
    // and does nothing if there is none.
    QObject::connect(menu->addAction(MenuWords::selectAll()), &QAction::triggered, menu, [&model] {
        if (const std::optional<QUuid> front = model.boardInFront()) model.clipboard().selectAllCards(*front);
    });
    menu->addSeparator();
    addTools(*menu,
             {{StylingWords::addNote, "note"}, {StylingWords::addHeading, "heading"}, {StylingWords::addList, "list"},
              {StylingWords::addLink, "link"}, {StylingWords::addImage, "image"}, {StylingWords::addVideo, "video"},
              {StylingWords::addColumn, "column"}, {StylingWords::addColour, "swatch"}},
             model, board, reach.tools);
    QMenu* more = menu->addMenu(StylingWords::addMore());
    addTools(*more,
             {{StylingWords::place, "place"}, {StylingWords::talent, "talent"}, {StylingWords::shot, "shot"},
              {StylingWords::board, "board"}, {StylingWords::line, "line"}},
             model, board, reach.tools);
    menu->addSeparator();
    QObject::connect(menu->addAction(StylingWords::search()), &QAction::triggered, menu,
                     [&model] { model.search().setSearching(true); });
    QObject::connect(menu->addAction(StylingWords::trash()), &QAction::triggered, menu,
                     [&model, board] { model.trash().setTrashFor(board); });
    menu->addSeparator();
    BackdropItems::addTo(*menu, model, board);
    return menu;
}

}  // namespace wendle::BoardMenu
