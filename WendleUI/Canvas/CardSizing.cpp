/*
 * Turns pointer positions into a card's new size, measured from where the drag began and kept in
 * live_ alone.
 */
#include "WendleUI/Canvas/CardSizing.h"

#include <algorithm>
#include <cmath>

namespace wendle {

bool CardSizing::tall(FreeKind kind) {
    switch (kind) {
    case FreeKind::note:
    case FreeKind::link:
    case FreeKind::list:
    case FreeKind::place:
    case FreeKind::talent:
    case FreeKind::shot:
    case FreeKind::file:
    case FreeKind::board:
    case FreeKind::column:
        return true;
    default:
        return false;
    }
}

CardSizing::CardSizing(const FreeCard& card, double height, Point start)
    : card_(card.id), tall_(tall(card.kind)), width_(card.width), height_(card.height.value_or(height)), start_(start) {}

bool CardSizing::follow(Point at) {
    const double dx = at.x - start_.x, dy = at.y - start_.y;
    // Applies until the drag has begun; after that, coming back near the start still follows.
    if (!started_ && std::hypot(dx, dy) < kStart) return false;
    started_ = true;
    // A width of 200 dragged left by 90 gives 110, held at 140.
    Size size{std::max(width_ + dx, kMinWidth), std::nullopt};
    if (tall_) size.second = std::max(height_ + dy, kMinHeight);
    if (live_ == size) return false;
    live_ = size;
    return true;
}

}  // namespace wendle
