#include "WendleCore/Layout/Mosaic.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"

// Picking in bulk: the marquee, Shift-click and moving what is marked. Changes
// of the pick are never undo steps; moving is one.
namespace wendle {

namespace {

constexpr double kTitleStrip = 34;
constexpr double kTileGap = 4;

bool meets(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

void hitPictures(const Board& board, const Rect& area, std::set<QUuid>& hits) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections) {
        if (!isMosaic(section.kind) || section.items.empty() || !frames.contains(section.id)) continue;
        const Rect f = frames.value(section.id);
        if (!meets(f, area)) continue;
        std::vector<double> aspects;
        for (const MediaItem& m : section.items) aspects.push_back(m.aspect);
        const std::int64_t rows = section.kind == SectionKind::moodboard ? 3 : 4;
        const std::vector<QRectF> tiles =
            Mosaic::section(aspects, rows, QSizeF(f.w(), f.h() - kTitleStrip), kTileGap);
        for (std::size_t i = 0; i < tiles.size() && i < section.items.size(); ++i) {
            const QRectF& t = tiles[i];
            if (meets(Rect(f.minX() + t.x(), f.minY() + kTitleStrip + t.y(), t.width(), t.height()), area))
                hits.insert(section.items[i].id);
        }
    }
}

}  // namespace

void WendleModel::selectArea(const Rect& area, const CardHeights& heights, const QUuid& boardId) {
    onModelThread();
    const BoardHandle board = boardHandle(boardId);
    if (!board) return;
    std::set<QUuid> hits;
    for (const FreeCard& card : board->free)
        if (!card.parent && meets(FreeLayout::frame(card, heights), area)) hits.insert(card.id);
    for (const Line& line : board->lines)
        if (!line.from && !line.to && area.contains({line.x1, line.y1}) && area.contains({line.x2, line.y2}))
            hits.insert(line.id);
    hitPictures(*board, area, hits);
    setEditing(std::nullopt);
    if (hits.size() == 1) {
        setSelection(*hits.begin());
        setMarked({});
    } else {
        setSelection(std::nullopt);
        setMarked(std::move(hits));
    }
}

void WendleModel::toggleMarked(const QUuid& id) {
    onModelThread();
    std::set<QUuid> marked = marked_;
    if (selection_) {
        marked.insert(*selection_);
        setSelection(std::nullopt);
    }
    if (!marked.erase(id)) marked.insert(id);
    setMarked(std::move(marked));
    setEditing(std::nullopt);
}

void WendleModel::moveMarked(double dx, double dy, const QUuid& boardId) {
    onModelThread();
    const std::set<QUuid> marked = marked_;
    update(boardId, [&](Board& board) {
        for (FreeCard& card : board.free) {
            if (card.parent || !marked.count(card.id)) continue;
            card.x += dx;
            card.y += dy;
        }
        for (Line& line : board.lines) {
            if (!marked.count(line.id)) continue;
            line.x1 += dx, line.x2 += dx;
            line.y1 += dy, line.y2 += dy;
        }
    });
    growIfNeeded(boardId);
}

}  // namespace wendle
