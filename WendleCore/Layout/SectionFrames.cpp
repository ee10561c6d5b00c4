/*
 * Places sections by walking them in order with a running x, and answers two questions: whether
 * any was arranged, and what area the frames cover.
 */
#include "WendleCore/Layout/SectionFrames.h"

#include "WendleCore/Layout/SectionSize.h"

#include <algorithm>

namespace wendle {

SectionFrameMap sectionFrames(const std::vector<BoardSection>& sections, const Board& board) {
    SectionFrameMap out;
    out.reserve(static_cast<qsizetype>(sections.size()));
    double runningX = SectionRow::firstX;
    for (const BoardSection& s : sections) {
        const QSizeF size = sectionSize(s, board);
        out.insert(s.id, Rect(s.x.value_or(runningX), s.y.value_or(SectionRow::defaultY), size.width(), size.height()));
        // Advances past placed sections too: with a first width of 300, an unplaced second section
        // starts at 160 + 300 + 28 = 488, wherever the first stands.
        runningX += size.width() + SectionRow::gap;
    }
    return out;
}

bool sectionsArePlaced(const std::vector<BoardSection>& sections) {
    return std::any_of(sections.begin(), sections.end(), [](const BoardSection& s) {
        return s.x.has_value() || s.width.has_value() || s.height.has_value() || s.boxes.has_value();
    });
}

Rect unionOfFrames(const SectionFrameMap& frames) {
    Rect out = Rect::null();
    for (const Rect& r : frames) out = out.united(r);
    return out;
}

}  // namespace wendle
