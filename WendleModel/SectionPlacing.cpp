/*
 * Edits section geometry inside update: placeSection pins sections that lack a position, moves the
 * one asked for and then lets the board grow, while resetSections clears positions, sizes and box
 * places together. Both drop the last record before the change.
 */
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/WendleModel.h"

// Sections moved and sized by hand, and put back in their row.
namespace wendle {

namespace {

// Moves the section to `frame`; boxes lying wholly outside the old body stay
// where they were on the board.
void placeOne(Board& b, const QUuid& id, const Rect& frame, bool resized) {
    // Read before a coordinate is written, so the pins record where the sections stood.
    const SectionFrameMap frames = sectionFrames(b.sections, b);
    for (BoardSection& s : b.sections) {
        const auto f = frames.constFind(s.id);
        if ((s.x && s.y) || f == frames.cend()) continue;
        s.x = f->minX();
        s.y = f->minY();
    }
    const auto section = std::find_if(b.sections.begin(), b.sections.end(), [&](const BoardSection& s) { return s.id == id; });
    if (section == b.sections.end() || !frames.contains(id)) return;
    const Rect old = frames.value(id);
    section->x = frame.minX();
    section->y = frame.minY();
    // A plain move leaves width and height as they were, set or unset.
    if (resized) {
        section->width = std::max(frame.w(), SectionSnap::kMinWidth);
        section->height = std::max(frame.h(), SectionSnap::kMinHeight);
    }
    const double dx = *section->x - old.minX(), dy = *section->y - old.minY();
    if ((dx == 0 && dy == 0) || !section->boxes) return;
    const double bodyW = old.w(), bodyH = old.h() - 34;
    for (auto& [key, box] : *section->boxes) {
        // Box places are relative to the section. Moving it from x 100 to 150 turns the -80 of a
        // box wholly left of it into -130, still 20 on the board.
        const bool meets = box.x < bodyW && box.maxX() > 0 && box.y < bodyH && box.maxY() > 0;
        if (meets) continue;
        box.x -= dx;
        box.y -= dy;
    }
}

}  // namespace

void WendleModel::placeSection(const QUuid& section, const Rect& frame, bool resized, const QUuid& board) {
    clearLastRecord();
    update(board, [&](Board& b) { placeOne(b, section, frame, resized); });
    growIfNeeded(board);
}

void WendleModel::resetSections(const QUuid& board) {
    clearLastRecord();
    update(board, [](Board& b) {
        for (BoardSection& s : b.sections) {
            s.x.reset();
            s.y.reset();
            s.width.reset();
            s.height.reset();
            s.boxes.reset();
        }
    });
}

}  // namespace wendle
