#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleModel/UndoHistory.h"

// Which project a board belongs to and whether it is away. A project is a
// board without a parent among the boards here; the walk up stops before a
// board it has seen, so a cycle of parents cannot hold it.
namespace wendle {

QUuid BoardHandoff::projectID(const QUuid& board) const {
    return UndoHistory::rootProject(board, UndoHistory::parentLinks(host_.boards()).parents);
}

std::optional<Board> BoardHandoff::awayProject(const QUuid& board) const {
    if (!host_.boardHandle(board)) return std::nullopt;
    const FeatureHost::BoardHandle project = host_.boardHandle(projectID(board));
    if (!project || !project->away) return std::nullopt;
    return *project;
}

std::optional<WaitingBoard> BoardHandoff::waiting(const QUuid& board) const {
    const QUuid project = projectID(board);
    for (const WaitingBoard& w : waitingBoards_)
        if (w.id == project) return w;
    return std::nullopt;
}

bool BoardHandoff::moving(const QUuid& board) const { return handoffProgress_.count(projectID(board)) > 0; }

void BoardHandoff::setAway(const QUuid& board, std::optional<BoardAway> value) {
    FeatureHost::Boards boards = host_.boards();
    for (auto& handle : boards) {
        if (handle->id != board) continue;
        if (handle->away == value) return;
        auto marked = std::make_shared<Board>(*handle);
        marked->away = std::move(value);
        handle = std::move(marked);
        host_.setBoards(std::move(boards));
        host_.boardsChanged();
        return;
    }
}

}  // namespace wendle
