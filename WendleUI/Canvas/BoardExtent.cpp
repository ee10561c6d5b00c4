/*
 * Measures the size a board's content needs, counted from the board's origin, so content lying
 * left of it or above it adds nothing.
 */
#include "WendleUI/Canvas/BoardExtent.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <algorithm>

namespace wendle {

QSizeF boardExtent(const Board& board, const CardHeights& heights) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    Rect sections = unionOfFrames(frames);
    if (!sections.isNull())
        for (const PlacedBox& box : placedBoxes(board.sections, frames, board, false)) sections = sections.united(box.frame);
    const Rect cards = FreeLayout::bounds(board.free, heights);
    double width = 1600;
    // Sections replace the 1100 floor, not raise it: sections ending at y 500 give a height of
    // 640.
    double height = sections.isNull() ? 1100 : sections.maxY() + 140;
    if (!sections.isNull()) width = std::max(width, sections.maxX() + 120);
    if (!cards.isNull()) {
        width = std::max(width, cards.maxX() + 300);
        height = std::max(height, cards.maxY() + 300);
    }
    return {width, height};
}

}  // namespace wendle
