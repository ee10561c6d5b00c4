/*
 * Moves picked cards, either by a distance or to places worked out by CardSnap. Aligning and
 * spacing take two steps: one function measures the picked cards and returns their new places
 * without touching the board, and another applies those places. Every write goes through one
 * helper that keeps cards at or right of and below 0.
 */
#include "WendleCore/Layout/CardArrange.h"

#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// Below 0, or not a number: 0.
double onCanvas(double v) { return v > 0 ? v : 0; }

// A card takes a new place only when it is a number: a centre or a nudge
// from absurd stored places can overflow to infinity, and a board holding
// that could not be written.
void place(FreeCard& card, double x, double y) {
    const double nx = onCanvas(x), ny = onCanvas(y);
    // Minus infinity and not-a-number have already become 0, so this stops plus infinity. If one
    // axis fails, the card keeps both old coordinates.
    if (!std::isfinite(nx) || !std::isfinite(ny)) return;
    card.x = nx;
    card.y = ny;
}

bool picks(const FreeCard& card, const std::set<QUuid>& picked) { return !card.parent && picked.contains(card.id); }

}  // namespace

bool canNudge(const Board& board, const std::set<QUuid>& picked) {
    return std::any_of(board.free.begin(), board.free.end(), [&](const FreeCard& c) { return picks(c, picked); });
}

void nudgeCards(Board& board, const std::set<QUuid>& picked, double dx, double dy) {
    board.free.editWhere([&](const FreeCard& c) { return picks(c, picked); }, [&](FreeCard& c) {
        // Each card is held at 0 by itself, so a group pushed against the edge closes up: cards at
        // 5 and 30 nudged by -10 land at 0 and 20.
        place(c, c.x + dx, c.y + dy);
    });
}

CardSnap::Placed pickedFrames(const Board& board, const std::set<QUuid>& picked, const CardHeights& heights) {
    CardSnap::Placed out;
    for (const FreeCard& c : board.free)
        if (picks(c, picked)) out.emplace_back(c.id, FreeLayout::frame(c, heights));
    return out;
}

std::optional<CardSnap::Moves> alignMoves(const Board& board, const std::set<QUuid>& picked,
                                          const CardHeights& heights, CardSnap::Edge edge) {
    const CardSnap::Placed frames = pickedFrames(board, picked, heights);
    // Too few cards give nothing, which differs from an empty map of moves.
    if (frames.size() < CardSnap::kFewestAligned) return std::nullopt;
    return CardSnap::align(frames, edge);
}

std::optional<CardSnap::Moves> distributeMoves(const Board& board, const std::set<QUuid>& picked,
                                               const CardHeights& heights, bool across) {
    const CardSnap::Placed frames = pickedFrames(board, picked, heights);
    // This is the limit for aligning; distribute has its own and returns an empty map below it.
    if (frames.size() < CardSnap::kFewestAligned) return std::nullopt;
    return CardSnap::distribute(frames, across);
}

// Parents are not checked here. Maps from alignMoves and distributeMoves hold only top-level
// cards, and a map built elsewhere must do the same.
void moveCards(Board& board, const CardSnap::Moves& moves) {
    board.free.editWhere([&](const FreeCard& c) { return moves.contains(c.id); }, [&](FreeCard& c) {
        const Point& to = moves.at(c.id);
        place(c, to.x, to.y);
    });
}

}  // namespace wendle
