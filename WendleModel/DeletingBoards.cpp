#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

// Deleting a board with every board below it. Its links are switched off for
// good (quietly, so undo never brings them back on) before it goes; board
// cards that opened it lose their link; its files wait for quit, so one Undo
// brings everything back.
namespace wendle {

namespace {

std::set<QUuid> subtree(const QUuid& root, const WendleModel::Boards& boards) {
    std::set<QUuid> ids{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& b : boards)
            if (b->parent && ids.count(*b->parent) && ids.insert(b->id).second) grew = true;
    }
    return ids;
}

}  // namespace

void WendleModel::shareLinkOff(const QUuid& board) {
    onModelThread();
    sharing_->shareLinkOff(board);
}

void WendleModel::deleteBoard(const QUuid& board) {
    onModelThread();
    if (isAway(board)) {
        setProblem(WendleWords::awayBoardNotDeleted());
        return;
    }
    const BoardHandle target = boardHandle(board);
    if (!target) return;
    const std::set<QUuid> ids = subtree(board, boards_);
    if (!target->parent) recordUndo(UndoScope::home(), std::nullopt);
    else recordUndo(board);
    for (const QUuid& id : ids) {
        shareLinkOff(id);
        phones_->phoneLinkOff(id);
    }
    std::vector<QString> files;
    Boards kept;
    for (const BoardHandle& b : boards_) {
        if (ids.count(b->id)) {
            const std::set<QString> used = b->mediaFiles();
            files.insert(files.end(), used.begin(), used.end());
            continue;
        }
        const bool opens = std::any_of(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.link && ids.count(*c.link); });
        if (!opens) {
            kept.push_back(b);
            continue;
        }
        auto unlinked = std::make_shared<Board>(*b);
        for (FreeCard& c : unlinked->free)
            if (c.link && ids.count(*c.link)) c.link.reset();
        kept.push_back(std::move(unlinked));
    }
    setBoards(std::move(kept));
    boardsChanged();
    for (const QString& file : files) giveUpFile(file);
    if (screen_.kind == Screen::Kind::board && ids.count(screen_.id)) setScreen(Screen::home());
}

}  // namespace wendle
