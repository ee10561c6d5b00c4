#include "WendleCore/Layout/BoxPlacing.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionSize.h"

#include <algorithm>

namespace wendle {

namespace {

BoardSection* firstSection(Board& board, const QUuid& id) {
    const auto it = std::find_if(board.sections.begin(), board.sections.end(),
                                 [&](const BoardSection& s) { return s.id == id; });
    return it == board.sections.end() ? nullptr : &*it;
}

std::map<QString, BoxFrame> shownLayout(const BoardSection& section, const Board& board) {
    const double width = sectionWidth(section, board);
    const double height = sectionHeight(section, &board) - SectionSize::titleStrip;
    std::map<QString, BoxFrame> out;
    for (const auto& [key, r] : defaultBoxFrames(section, board, width, height))
        out[key] = BoxFrame{r.minX(), r.minY(), r.w(), r.h(), std::nullopt};
    return out;
}

}  // namespace

void placeBox(Board& board, const QString& key, const QUuid& section, const Rect& frame, bool resized, double z) {
    BoardSection* s = firstSection(board, section);
    if (!s) return;
    if (!s->boxes) s->boxes = shownLayout(*s, board);
    double width = frame.w(), height = frame.h();
    if (resized) {
        width = std::max(width, BoxPlacing::smallestWidth);
        height = std::max(height, BoxPlacing::smallestHeight);
    } else if (const auto it = s->boxes->find(key); it != s->boxes->end()) {
        width = it->second.width;
        height = it->second.height;
    }
    (*s->boxes)[key] = BoxFrame{frame.minX(), frame.minY(), width, height, z};
}

void resetBoxes(Board& board, const QUuid& section) {
    if (BoardSection* s = firstSection(board, section)) s->boxes.reset();
}

}  // namespace wendle
