#pragma once
#include "Common/Date.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>
#include <set>

namespace wendle {

// Arranging what is on a board: nudging the picked cards with the arrow keys
// (a burst of presses one undo step), lining them up and spacing them evenly,
// tidying the board, and moving, sizing and resetting a section's boxes. Each
// command is an undo step of its own through the host's change path, never
// merged into typing before it.
class BoardArranging final : public QObject {
    Q_OBJECT

public:
    explicit BoardArranging(FeatureHost& host, QObject* parent = nullptr);
    ~BoardArranging() override;

    // Moves the picked top-level cards by (dx, dy), a burst of presses one undo
    // step. False when the key is not taken: a card is being edited, no such
    // board, or no picked top-level card on it.
    bool nudge(double dx, double dy, const QUuid& board, const std::set<QUuid>& picked);
    const std::optional<Date>& lastNudge() const;
    // Lines the picked top-level cards up on an edge or centre line, or spaces
    // them evenly, as one undo step; `heights` are the cards' measured heights.
    // False when fewer than two picked top-level cards are on the board.
    bool align(CardSnap::Edge edge, const QUuid& board, const std::set<QUuid>& picked, const CardHeights& heights);
    bool distribute(bool across, const QUuid& board, const std::set<QUuid>& picked, const CardHeights& heights);
    // The whole tidy (loose pictures into sections, stray boxes back, cards in
    // rows), or only the cards in rows from `top`: one undo step each.
    void tidyBoard(const CardHeights& heights, const QUuid& board);
    void tidyCards(const CardHeights& heights, double top, const QUuid& board);
    // A box moved or resized to `frame` (box-area coordinates) on top of the
    // board, one undo step; then the board grows onto the canvas if needed.
    void placeBox(const QString& key, const QUuid& section, const Rect& frame, bool resized, const QUuid& board);
    // The section's boxes back in their default layout, one undo step.
    void resetBoxes(const QUuid& section, const QUuid& board);

signals:
    // A nudge began or went on.
    void changed();

private:
    bool applyMoves(const QUuid& board, const std::optional<CardSnap::Moves>& moves);

    FeatureHost& host_;
    std::optional<Date> lastNudge_;
};

}  // namespace wendle
