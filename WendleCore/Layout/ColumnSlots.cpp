/*
 * Finds the cards whose parent is a given column and stacks their rectangles downwards inside its
 * padding; frames() takes the list that children() returns and keeps its order.
 */
#include "WendleCore/Layout/ColumnSlots.h"

#include "WendleCore/Layout/ContentTest.h"

#include <algorithm>

namespace wendle::ColumnSlots {

// Never below 10: a column 25 wide would leave 5, and gets 10.
double innerWidth(const FreeCard& column) { return std::max(column.width - 2 * kPadding, 10.0); }

// The pointers refer to the cards in `board.free`, so they are good only while that list is alive
// and unchanged.
std::vector<const FreeCard*> children(const FreeCard& column, const Board& board, bool readOnly) {
    std::vector<const FreeCard*> out;
    for (const FreeCard& child : board.free)
        if (child.parent == column.id && child.id != column.id && (!readOnly || cardHasContent(child, board)))
            out.push_back(&child);
    return out;
}

std::vector<Rect> frames(const FreeCard& column, const std::vector<const FreeCard*>& children,
                         const CardHeights& heights, std::optional<double> titleHeight) {
    std::vector<Rect> out;
    // For a column at y 100, a title 17 tall puts the first card at 100 + 10 + 17 + 4 + 8 = 139;
    // without a title it starts at 110.
    double top = column.y + kPadding + (titleHeight ? *titleHeight + kBelowTitle + kSpacing : 0);
    for (const FreeCard* child : children) {
        const double height = heights.value(child->id, estimatedHeight(child->kind));
        out.emplace_back(column.x + kPadding, top, innerWidth(column), height);
        top += height + kSpacing;
    }
    return out;
}

}  // namespace wendle::ColumnSlots
