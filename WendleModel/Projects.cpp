#include "WendleModel/WendleModel.h"

namespace wendle {

WendleModel::Boards WendleModel::projects() const {
    onModelThread();
    Boards out;
    for (const BoardHandle& b : boards_)
        if (!b->parent) out.push_back(b);
    return out;
}

QUuid WendleModel::createBoard(const QString& title, const QString& client, LayoutKind layout) {
    onModelThread();
    const QUuid id = QUuid::createUuid();
    addProject(std::make_shared<const Board>(id, title, client, layout, now()));
    return id;
}

void WendleModel::recordHomeUndo() { recordUndo(UndoScope::home(), std::nullopt); }

void WendleModel::addProject(BoardHandle board) {
    const QUuid id = board->id;
    // Taken before the board exists, so undo on the home screen removes it.
    recordHomeUndo();
    Boards withIt = boards_;
    withIt.insert(withIt.begin(), std::move(board));
    replaceBoards(std::move(withIt));
    boardsChanged();
    setTab(BoardTab::board);
    setScreen(Screen::board(id));
}

}  // namespace wendle
