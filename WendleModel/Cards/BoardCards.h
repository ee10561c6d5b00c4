#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <optional>

namespace wendle {

class BoardColours;

// New free cards and moving them: each change one undo step through the
// host's change path, a new card the pick. The card's fill is the colour the
// colours last gave one.
class BoardCards final : public QObject {
    Q_OBJECT

public:
    BoardCards(FeatureHost& host, BoardColours& colours, QObject* parent = nullptr);
    ~BoardCards() override;

    // A new card, one undo step, becoming the selection; edited when asked and
    // the kind holds text. Gives its id. A board that takes no change (away
    // on the other computer) gets no card, the picks stay as they were and
    // the id given is the null one.
    QUuid addCard(FreeKind kind, std::optional<Point> at, const QUuid& board, std::optional<MediaItem> media = {},
                  bool edit = false);
    // One undo step changing the first card with the id; none for an unknown card.
    void updateCard(const QUuid& card, const QUuid& board, const std::function<void(FreeCard&)>& change);
    // The end of a card drag: into a column, or onto the board at `to`. One
    // undo step of its own, never merged with typing before or after it.
    void moveCard(const QUuid& card, Point to, const std::optional<QUuid>& intoColumn, const QUuid& board);
    // "Add Another Card Like This" on the board the window shows: a card of
    // the picked card's kind, width and fill 20 points underneath it, picked
    // and edited, one undo step.
    bool addNext(const CardHeights& heights);

private:
    // Whether the board holds the card now: false when it took no change.
    bool holdsCard(const QUuid& board, const QUuid& card) const;

    FeatureHost& host_;
    BoardColours& colours_;
};

}  // namespace wendle
