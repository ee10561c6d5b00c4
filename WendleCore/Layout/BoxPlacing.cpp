/*
 * Writes box places into one section of a board, found by id. A section whose boxes were never
 * placed holds no stored map, so an edit first fills the map from the default layout and then
 * changes its own entry. Clearing the map brings the defaults back, and an unknown id changes
 * nothing.
 */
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
    // Box coordinates start below the title strip, so the strip is taken off the section's height.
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
        // A moved box ignores the frame's size. On a section's first move, the size found here is
        // the default one stored just above.
        width = it->second.width;
        height = it->second.height;
    }
    (*s->boxes)[key] = BoxFrame{frame.minX(), frame.minY(), width, height, z};
}

// Works from the frames shown before the change, because the boxes to push are those that lay
// below the old bottom edge. If a box from 0 to 80 grows to 120, one beneath it at 90 moves to
// 130, and the others below shift by the same 40.
void growBox(Board& board, const QString& key, const QUuid& section, double height) {
    BoardSection* s = firstSection(board, section);
    const std::optional<std::vector<QString>> keys = s ? boxKeys(*s, board) : std::nullopt;
    if (!keys) return;
    const BoxFrames shown = boxFrames(*s, board, sectionWidth(*s, board),
                                      sectionHeight(*s, &board) - SectionSize::titleStrip);
    const auto at = shown.find(key);
    if (at == shown.end() || at->second.h() >= height) return;
    const Rect old = at->second;
    const Rect grown(old.minX(), old.minY(), old.w(), height);
    BoxFrames below;
    for (const QString& other : *keys) {
        const auto r = shown.find(other);
        if (other == key || r == shown.end()) continue;
        const Rect& f = r->second;
        if (f.minY() >= old.maxY() && f.minX() < old.maxX() && old.minX() < f.maxX()) below[other] = f;
    }
    // Filled only once a box has to grow, so a call that finds enough height leaves the section on
    // its defaults.
    if (!s->boxes) s->boxes = shownLayout(*s, board);
    std::map<QString, BoxFrame>& boxes = *s->boxes;
    const auto store = [&](const QString& k, const Rect& f) {
        const auto stored = boxes.find(k);
        const std::optional<double> z = stored == boxes.end() ? std::nullopt : stored->second.z;
        boxes[k] = BoxFrame{f.minX(), f.minY(), f.w(), f.h(), z};
    };
    store(key, grown);
    // Boxes that did not move are not written and keep whatever entry they had.
    for (const auto& [other, f] : pushBoxesClear(below, {grown}, false))
        if (f != below.at(other)) store(other, f);
}

void resetBoxes(Board& board, const QUuid& section) {
    if (BoardSection* s = firstSection(board, section)) s->boxes.reset();
}

}  // namespace wendle
