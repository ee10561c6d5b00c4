/*
 * Turns a board into a reusable layout and a layout back into a board. layoutOf measures the
 * sections, strips their content and filters cards and lines; boardFrom copies the result,
 * replacing ids through one old-to-new table so that parents and line ends still point at the
 * right cards. Cards and lines keep the source board's ids inside the layout, so those links must
 * stay consistent until boardFrom maps them.
 */
#include "WendleModel/Layouts/LayoutMaking.h"

#include "WendleCore/Board/ColumnParents.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Production/ShotList.h"

#include <QHash>
#include <algorithm>

namespace wendle::LayoutMaking {

namespace {

const QString kVideoKey = QStringLiteral("video");

// The box frames without the hero videos' own boxes; their union, when there
// were any, under the key of a board without videos.
std::map<QString, BoxFrame> boxesWithoutVideos(const std::map<QString, BoxFrame>& boxes) {
    std::map<QString, BoxFrame> kept;
    Rect videos = Rect::null();
    for (const auto& [key, frame] : boxes) {
        // Two video boxes at x 0 and x 120, both at y 0, 100 wide and 50 high, become one box at
        // 0, 0 of 220 by 50. A frame already under the plain key is kept, unless such a union
        // replaces it.
        if (isVideoBoxKey(key) && key != kVideoKey) videos = videos.united(Rect(frame.x, frame.y, frame.width, frame.height));
        else kept.emplace(key, frame);
    }
    if (!videos.isNull()) kept[kVideoKey] = BoxFrame{videos.minX(), videos.minY(), videos.width, videos.height, std::nullopt};
    return kept;
}

BoardSection layoutSection(const BoardSection& section, const SectionFrameMap& frames) {
    // Built from a fresh section, not a copy, so content stays out unless a line below carries it
    // over.
    BoardSection out(QUuid::createUuid(), section.kind, section.title);
    out.removedRows = section.removedRows;
    // Looked up by the old id, as the frames were computed for the source board; the copy already
    // has a new one.
    const Rect frame = frames.value(section.id);
    out.x = frame.minX();
    out.y = frame.minY();
    out.width = frame.width;
    out.height = frame.height;
    if (section.budget) {
        Budget budget = *section.budget;
        budget.total.reset();
        budget.lines = Budget::starting().lines;
        out.budget = std::move(budget);
    }
    if (section.boxes) out.boxes = boxesWithoutVideos(*section.boxes);
    return out;
}

std::optional<QUuid> mapped(const std::optional<QUuid>& old, const QHash<QUuid, QUuid>& ids) {
    // The lookup is checked first because value() would turn an unknown id into a null id instead
    // of none.
    if (!old || !ids.contains(*old)) return std::nullopt;
    return ids.value(*old);
}

}  // namespace

bool keepsCard(FreeKind kind) {
    return kind == FreeKind::note || kind == FreeKind::heading || kind == FreeKind::list || kind == FreeKind::column;
}

SavedLayout layoutOf(const Board& board, const QString& name, Date now) {
    SavedLayout layout;
    layout.id = QUuid::createUuid();
    layout.name = name;
    layout.created = now;
    layout.base = board.layout;
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections) layout.sections.push_back(layoutSection(section, frames));

    // Kinds of all cards are gathered first, since a child may come before its parent in the list.
    QHash<QUuid, FreeKind> kinds;
    for (const FreeCard& card : board.free) kinds.insert(card.id, card.kind);
    QSet<QUuid> kept;
    for (const FreeCard& card : board.free) {
        if (!keepsCard(card.kind)) continue;
        // Only the direct parent counts: a note in a column goes with the column.
        if (card.parent && !(kinds.contains(*card.parent) && keepsCard(kinds.value(*card.parent)))) continue;
        layout.free.push_back(card);
        kept.insert(card.id);
    }
    // An end attached to no card passes; a line is dropped as soon as one end names a card left
    // out.
    const auto endKept = [&](const std::optional<QUuid>& end) { return !end || kept.contains(*end); };
    for (const Line& line : board.lines)
        if (endKept(line.from) && endKept(line.to)) layout.lines.push_back(line);
    return layout;
}

Board boardFrom(const SavedLayout& layout, const QUuid& id, const QString& title, const QString& client, Date now) {
    Board board(id, title, client, LayoutKind::blank, now);
    // A base that includes a shot list is used only if the layout still has a shots section;
    // otherwise the board becomes blank.
    const bool hasShots = std::any_of(layout.sections.begin(), layout.sections.end(),
                                      [](const BoardSection& s) { return s.kind == SectionKind::shots; });
    if (hasShots) board.layout = layout.base;
    else board.layout = Layouts::includesShotList(layout.base) ? LayoutKind::blank : layout.base;

    for (BoardSection section : layout.sections) {
        section.id = QUuid::createUuid();
        if (section.budget) section.budget->lines = Budget::starting().lines;
        board.sections.push_back(std::move(section));
    }

    QHash<QUuid, QUuid> ids;
    // The table is filled before any card is copied, so a parent listed after its child is still
    // found.
    for (const FreeCard& card : layout.free) ids.insert(card.id, QUuid::createUuid());
    for (FreeCard card : layout.free) {
        card.id = ids.value(card.id);
        // A parent that is not in the layout becomes none, so the card no longer sits inside
        // another.
        card.parent = mapped(card.parent, ids);
        board.free.push_back(std::move(card));
    }
    // A layout read from its file may put a card inside itself.
    ColumnParents::repair(board);
    for (Line line : layout.lines) {
        line.id = QUuid::createUuid();
        line.from = mapped(line.from, ids);
        line.to = mapped(line.to, ids);
        board.lines.push_back(std::move(line));
    }

    // The scene is made in either case; without a shots section it simply stays empty.
    ShotScene scene{QUuid::createUuid(), QStringLiteral("Scene 1"), QString(), QString(), {}};
    if (hasShots)
        for (int i = 0; i < Layouts::kBlankShots; ++i) scene.shots.push_back(Board::blankShot());
    board.scenes = {std::move(scene)};
    ShotList::renumber(board.scenes);
    return board;
}

}  // namespace wendle::LayoutMaking
