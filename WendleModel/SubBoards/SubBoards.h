#pragma once
#include "WendleModel/FeatureHost.h"

#include <QUuid>
#include <vector>

namespace wendle {

class BoardPhones;
class BoardSharing;
class BoardVideos;

// The tree of boards: a board card opens the board below it (made, blank, the
// first time), and a board is left for the board above it. Going down follows
// the card's `link`, going up the board's `parent`; nothing keeps the two in
// step afterwards, so a link to a board that is gone makes a fresh one. A
// board is deleted with every board below it.
class SubBoards final {
public:
    SubBoards(FeatureHost& host, BoardSharing& sharing, BoardPhones& phones, BoardVideos& videos);

    // Shows the card's board. A card without one, or whose board is gone,
    // gets a new blank board below the holder (its client, untitled for a card
    // still called "New board"), linked in one undo step with nothing picked;
    // a holder that is away refuses that. Unknown board or card: nothing.
    void openSubBoard(const QUuid& card, const QUuid& board);
    // Nothing picked, then the board tab of the board above, or the home
    // screen when there is none (or it is gone, or the board is unknown).
    void goBack(const QUuid& from);
    // The boards above this one, from its project down; empty for a project.
    std::vector<QUuid> ancestors(const QUuid& board) const;
    // The board and every board below it, one undo step (of the home screen
    // for a project); their links switched off for good, quietly, so undo
    // never brings them back on; board cards on other boards opening them
    // unlinked, in any project, until the step is undone (cards in a trash
    // keep their link); their files left for quit, and the copies of videos
    // no board has any more ended; the home screen shown
    // when one was on screen. An away board is refused and said.
    void deleteBoard(const QUuid& board);
    // Whether the board or a board below it has a client or phone link that
    // is on: what deleting it switches off for good.
    bool linksOnBelow(const QUuid& board) const;

private:
    FeatureHost& host_;
    BoardSharing& sharing_;
    BoardPhones& phones_;
    BoardVideos& videos_;
};

}  // namespace wendle
