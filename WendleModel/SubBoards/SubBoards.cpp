/*
 * Opens, leaves and deletes boards that form a tree through their parent ids. Boards are held as
 * shared handles and are not edited in place here: a change copies the board, swaps the copy into
 * a new list and hands that list to setBoards, then calls boardsChanged. The undo step is recorded
 * before the swap, while the host still holds the old boards. Deleting first collects the ids of
 * the whole subtree and works from that set to the end.
 */
#include "WendleModel/SubBoards/SubBoards.h"

#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/UndoHistory.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>
#include <set>

namespace wendle {

namespace {

// The ids of the root and of every board under it, at any depth. The root is in the set even when
// no such board is in the list.
std::set<QUuid> boardAndBelow(const QUuid& root, const FeatureHost::Boards& boards) {
    std::set<QUuid> ids{root};
    // Passes repeat until one adds nothing, because a child may be listed before its parent. With
    // C (below B) listed before B (below A) and root A, the first pass adds B, the second C, and
    // the third ends it. An id counts as growth only once, so parents that form a ring cannot keep
    // the loop going.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& b : boards)
            if (b->parent && ids.count(*b->parent) && ids.insert(b->id).second) grew = true;
    }
    return ids;
}

}  // namespace

SubBoards::SubBoards(FeatureHost& host, BoardSharing& sharing, BoardPhones& phones, BoardVideos& videos)
    : host_(host), sharing_(sharing), phones_(phones), videos_(videos) {}

void SubBoards::deleteBoard(const QUuid& board) {
    if (host_.isAway(board)) {
        host_.setProblem(WendleWords::awayBoardNotDeleted());
        return;
    }
    const FeatureHost::BoardHandle target = host_.boardHandle(board);
    if (!target) return;
    const std::set<QUuid> ids = boardAndBelow(board, host_.boards());
    const auto opensOne = [&](const FreeCard& c) { return c.link && ids.count(*c.link); };
    host_.clearLastRecord();  // never folded into typing on the board
    if (!target->parent) {
        host_.recordHomeUndo();
    } else {
        // The boards whose cards it unlinks, in other projects too: its undo links them again.
        FeatureHost::Boards openers;
        // Boards inside the subtree are left out, since they go themselves and need no unlinking.
        for (const FeatureHost::BoardHandle& b : host_.boards())
            if (!ids.count(b->id) && std::any_of(b->free.begin(), b->free.end(), opensOne)) openers.push_back(b);
        host_.recordUndo(board, std::move(openers));
    }
    // Runs after the undo step is recorded and before the new list is built, so the loop below
    // starts from whatever these calls left in the host.
    for (const QUuid& id : ids) {
        sharing_.shareLinkOff(id);
        phones_.phoneLinkOff(id);
    }
    // File names are collected while the boards are still at hand, but given up only after
    // setBoards has taken the boards away.
    std::vector<QString> files;
    FeatureHost::Boards kept;
    for (const FeatureHost::BoardHandle& b : host_.boards()) {
        if (ids.count(b->id)) {
            const std::set<QString> used = b->mediaFiles();
            files.insert(files.end(), used.begin(), used.end());
            continue;
        }
        // A card in the trash keeps its link: put back, it finds its board
        // gone and opens a fresh one, and the step's undo and redo on Home
        // tell from it that the board went with the step (UndoHistory).
        if (!std::any_of(b->free.begin(), b->free.end(), opensOne)) {
            kept.push_back(b);
            continue;
        }
        // The handle is shared, so the edit goes to a copy; other holders, such as the openers
        // passed to recordUndo, keep the board with its link.
        auto unlinked = std::make_shared<Board>(*b);
        unlinked->free.editWhere(opensOne, [](FreeCard& c) { c.link.reset(); });
        kept.push_back(std::move(unlinked));
    }
    host_.setBoards(std::move(kept));
    host_.boardsChanged();
    for (const QString& file : files) host_.giveUpFile(file);
    videos_.boardsDeleted();
    if (const std::optional<QUuid> shown = host_.boardOnScreen(); shown && ids.count(*shown)) host_.showBoard(std::nullopt);
}

bool SubBoards::linksOnBelow(const QUuid& board) const {
    const std::set<QUuid> ids = boardAndBelow(board, host_.boards());
    return std::any_of(host_.boards().begin(), host_.boards().end(), [&](const FeatureHost::BoardHandle& b) {
        return ids.count(b->id) && ((b->share && b->share->isOn()) || (b->phone && b->phone->isOn()));
    });
}

void SubBoards::openSubBoard(const QUuid& cardId, const QUuid& boardId) {
    // Holding the handle keeps the board alive, and with it the card that `card` points into.
    const FeatureHost::BoardHandle holder = host_.boardHandle(boardId);
    if (!holder) return;
    const FreeCard* card = holder->free.firstWhere([&](const FreeCard& c) { return c.id == cardId; });
    if (!card) return;
    // Tested before the away check: a board that exists can be shown from an away holder, while
    // making one would have to change the holder.
    if (card->link && host_.boardHandle(*card->link)) {
        host_.showBoard(*card->link);
        return;
    }
    if (host_.isAway(boardId)) return;

    const QString title = card->title == CardMaking::newBoardTitle() ? QString() : card->title;
    auto made = std::make_shared<Board>(QUuid::createUuid(), title, holder->client, LayoutKind::blank, host_.now());
    made->parent = boardId;
    // Taken now because `made` is moved into the list below and is null after that.
    const QUuid madeId = made->id;
    // A command of its own: never folded into typing just before.
    host_.clearLastRecord();
    host_.recordUndo(boardId);
    FeatureHost::Boards boards = host_.boards();
    boards.push_back(std::move(made));
    // Linked without stamping the holder's edited date: the board itself is what is new.
    const auto at = std::find_if(boards.begin(), boards.end(), [&](const FeatureHost::BoardHandle& b) { return b->id == boardId; });
    if (at != boards.end()) {
        // The card is looked up again by id, since `card` points into the old board and not into
        // this copy.
        auto linked = std::make_shared<Board>(**at);
        if (FreeCard* opener = linked->free.firstWhere([&](const FreeCard& c) { return c.id == cardId; })) opener->link = madeId;
        *at = std::move(linked);
    }
    // The new board and the card's link to it arrive in one list, so the host is not handed one
    // without the other. The board is shown only after this, when the host has it.
    host_.setBoards(std::move(boards));
    host_.boardsChanged();
    host_.setSelection(std::nullopt);
    host_.setEditing(std::nullopt);
    host_.showBoard(madeId);
}

void SubBoards::goBack(const QUuid& from) {
    host_.setSelection(std::nullopt);
    host_.setEditing(std::nullopt);
    // The parent id alone is not enough, as it may name a board that is gone; the home screen is
    // shown then.
    const FeatureHost::BoardHandle board = host_.boardHandle(from);
    if (board && board->parent && host_.boardHandle(*board->parent)) return host_.showBoard(*board->parent);
    host_.showBoard(std::nullopt);
}

// Each step up is inserted at the front: for C below B below project P, the path is first B, then
// P and B.
std::vector<QUuid> SubBoards::ancestors(const QUuid& board) const {
    const UndoHistory::ParentLinks links = UndoHistory::parentLinks(host_.boards());
    std::vector<QUuid> path;
    // Starts with the board itself, so if parents form a ring the walk stops on coming back to it
    // or to any board already passed.
    std::set<QUuid> seen{board};
    for (auto up = links.parents.constFind(board); up != links.parents.cend(); up = links.parents.constFind(*up)) {
        if (!seen.insert(*up).second) break;
        path.insert(path.begin(), *up);
    }
    return path;
}

}  // namespace wendle
