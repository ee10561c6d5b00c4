/*
 * Lays out the shots of a board as a grid of equal tiles and finds the shot under a point. The
 * layout tries column counts from few to many, placing the whole grid each time until one fits the
 * height. The hit test rebuilds that same layout from the section's frame, so tile order and shot
 * order must stay in step.
 */
#include "WendleCore/Layout/ShotGrid.h"

#include "WendleCore/Layout/SectionFrames.h"

#include <algorithm>

namespace wendle::ShotGrid {

std::vector<ShotScene> visibleScenes(const Board& board, bool readOnly) {
    if (!readOnly) return board.scenes;
    std::vector<ShotScene> shown;
    for (const ShotScene& scene : board.scenes) {
        ShotScene kept = scene;
        std::erase_if(kept.shots, [](const Shot& shot) { return shot.isBlank(); });
        // A scene with no shots left after the blank ones go is dropped along with its heading.
        if (!kept.shots.empty()) shown.push_back(std::move(kept));
    }
    return shown;
}

Placement place(int columns, const std::vector<std::int64_t>& counts, bool headings, double width) {
    const int c = std::max(columns, 1);
    // At width 620 and 3 columns a tile is (620 - 20) / 3 = 200 wide and 150 + 38 = 188 high.
    const double w = (width - (c - 1) * kGap) / c;
    const double h = w * 3 / 4 + kCaptionBand;
    Placement out;
    double y = 0;
    for (const std::int64_t n : counts) {
        double top = y;
        if (headings) {
            out.layout.headings.emplace_back(0, y, width, kHeadingHeight);
            top = y + kHeadingAdvance;
        }
        for (std::int64_t i = 0; i < n; ++i)
            out.layout.tiles.emplace_back(double(i % c) * (w + kGap), top + double(i / c) * (h + kGap), w, h);
        // Rounds up: 7 shots in 3 columns take 3 rows.
        const std::int64_t rows = (n + c - 1) / c;
        y = rows > 0 ? top + double(rows) * (h + kGap) : top + kGap;
    }
    // After a scene y stands one gap below its end, so the last gap comes off.
    out.height = y - kGap;
    return out;
}

Layout layout(const std::vector<std::int64_t>& counts, double width, double height) {
    if (counts.empty() || (counts.size() == 1 && counts.front() == 0)) return {};
    const bool headings = counts.size() >= 2;
    for (int c = kFewestColumns; c < kMostColumns; ++c) {
        Placement placed = place(c, counts, headings, width);
        if (placed.height <= height) return std::move(placed.layout);
    }
    return place(kMostColumns, counts, headings, width).layout;
}

std::optional<QUuid> shotID(Point at, const Board& board) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections) {
        if (section.kind != SectionKind::shots) continue;
        const auto frame = frames.constFind(section.id);
        if (frame == frames.constEnd() || !frame->contains(at)) continue;
        // All shots count here, blank ones included, which keeps the k-th id with the k-th tile.
        std::vector<std::int64_t> counts;
        std::vector<QUuid> ids;
        for (const ShotScene& scene : board.scenes) {
            counts.push_back(std::int64_t(scene.shots.size()));
            for (const Shot& shot : scene.shots) ids.push_back(shot.id);
        }
        const Layout tiles = layout(counts, frame->w(), frame->h() - kTitleBand - kButtonRow);
        // Tiles are relative to the content box, so the frame's corner and the title band come off
        // the point.
        const Point inside{at.x - frame->minX(), at.y - frame->minY() - kTitleBand};
        for (std::size_t k = 0; k < tiles.tiles.size() && k < ids.size(); ++k)
            if (tiles.tiles[k].contains(inside)) return ids[k];
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace wendle::ShotGrid
