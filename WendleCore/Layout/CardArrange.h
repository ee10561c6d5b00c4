#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"

#include <QUuid>
#include <optional>
#include <set>

namespace wendle {

// Moving the picked free cards of a board: nudging, aligning and spacing.
// Only top-level cards take part; cards in a column never move. No card is
// put left of or above 0.

// True when some picked card is a top-level card of the board.
bool canNudge(const Board& board, const std::set<QUuid>& picked);
// The picked top-level cards moved by (dx, dy).
void nudgeCards(Board& board, const std::set<QUuid>& picked, double dx, double dy);

// The picked top-level cards in board order, with their measured (else
// estimated) heights.
CardSnap::Placed pickedFrames(const Board& board, const std::set<QUuid>& picked, const CardHeights& heights);
// Nothing when fewer than two picked top-level cards; else their new places
// (none when CardSnap has nothing to move).
std::optional<CardSnap::Moves> alignMoves(const Board& board, const std::set<QUuid>& picked,
                                          const CardHeights& heights, CardSnap::Edge edge);
std::optional<CardSnap::Moves> distributeMoves(const Board& board, const std::set<QUuid>& picked,
                                               const CardHeights& heights, bool across);
// Every card with a place takes it.
void moveCards(Board& board, const CardSnap::Moves& moves);

}  // namespace wendle
