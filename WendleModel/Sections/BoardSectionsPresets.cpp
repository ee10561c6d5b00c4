/*
 * Creates a preset section and finds it a free spot. addPreset checks that the kind may be added,
 * builds the section with its id, places it at the given point or where presetPlaceFor says, and
 * adds it through the host's update, seeding blank shots for a shots section. It then reads the
 * board again, and lets the board grow and clears the picks once the section is really there.
 */
#include "WendleModel/Sections/BoardSections.h"

#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Production/ShotList.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Preset sections from the presets panel and the add bar.
namespace wendle {

namespace {

// Touching edges do not count as meeting.
bool presetMeets(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Cards with a parent are left out, so they do not block a place.
std::vector<Rect> presetCardFrames(const Board& board) {
    std::vector<Rect> out;
    for (const FreeCard& card : board.free)
        if (!card.parent) out.push_back(FreeLayout::frame(card));
    return out;
}

// A place of its own for a new section, or none to take the automatic row.
std::optional<Point> presetPlaceFor(const Board& board, const BoardSection& section) {
    std::vector<BoardSection> with = board.sections;
    with.push_back(section);
    // Lays out a copy with the new section added, to learn the size and row place it would get.
    const Rect r = sectionFrames(with, board).value(section.id);
    const std::vector<Rect> cards = presetCardFrames(board);
    const auto anyMeets = [&](const Rect& area) {
        return std::any_of(cards.begin(), cards.end(), [&](const Rect& c) { return presetMeets(c, area); });
    };
    if (!sectionsArePlaced(board.sections) && !anyMeets(Rect(r.x - 10, r.y - 10, r.w() + 20, r.h() + 20)))
        return std::nullopt;
    const std::optional<Rect> all =
        board.sections.empty() ? std::nullopt : std::optional<Rect>(unionOfFrames(sectionFrames(board.sections, board)));
    if (all) {
        // With the sections ending at x 1000, the try starts at 1028, level with their top.
        const Rect right(all->maxX() + 28, all->minY(), r.w(), r.h());
        if (!anyMeets(right)) return Point{right.x, right.y};
    }
    // Minus infinity stands for nothing found: an empty board gives y 80, a lowest edge at 500
    // gives 580.
    double bottom = all ? all->maxY() : -std::numeric_limits<double>::infinity();
    for (const Rect& c : cards) bottom = std::max(bottom, c.maxY());
    return Point{160, std::isfinite(bottom) ? bottom + 80 : 80};
}

void seedShotList(Board& board) {
    // A board that already has shots keeps them.
    if (!board.shots().empty()) return;
    if (board.scenes.empty()) board.scenes.push_back(ShotScene{QUuid::createUuid(), QStringLiteral("Scene 1"), {}, {}, {}});
    board.scenes.front().shots.clear();
    for (int i = 0; i < Layouts::kBlankShots; ++i) board.scenes.front().shots.push_back(Board::blankShot());
    ShotList::renumber(board.scenes);
}

}  // namespace

bool BoardSections::canAddPreset(SectionKind kind, const Board& board) {
    // Hero, shots and budget sections go on a board once; other kinds may repeat.
    if (kind != SectionKind::hero && kind != SectionKind::shots && kind != SectionKind::budget) return true;
    return std::none_of(board.sections.begin(), board.sections.end(), [&](const BoardSection& s) { return s.kind == kind; });
}

std::optional<QUuid> BoardSections::addPreset(SectionKind kind, std::optional<Point> at, const QUuid& boardId) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board || !canAddPreset(kind, *board)) return std::nullopt;
    const std::vector<SectionPreset> presets = Layouts::allPresets();
    const auto preset = std::find_if(presets.begin(), presets.end(), [&](const SectionPreset& p) { return p.plan.kind == kind; });
    if (preset == presets.end()) return std::nullopt;
    BoardSection section(QUuid::createUuid(), kind, preset->plan.title);
    if (kind == SectionKind::budget) section.budget = Budget::starting();
    // A given point is used as it is, without a test against cards. No place leaves x and y unset,
    // which means the automatic row.
    const std::optional<Point> place = at ? at : presetPlaceFor(*board, section);
    if (place) section.x = place->x, section.y = place->y;
    host_.clearLastRecord();
    host_.update(boardId, [&](Board& b) {
        b.sections.push_back(section);
        if (kind == SectionKind::shots) seedShotList(b);
    });
    // A board that takes no change (away on the other computer) has no new section.
    const FeatureHost::BoardHandle now = host_.boardHandle(boardId);
    // The id was made before the update, so it shows whether the change was taken; if not, the
    // picks stay.
    if (!now || std::none_of(now->sections.begin(), now->sections.end(), [&](const BoardSection& s) { return s.id == section.id; }))
        return std::nullopt;
    host_.growIfNeeded(boardId);
    host_.setSelection(std::nullopt);
    host_.setEditing(std::nullopt);
    host_.setMarked({});
    host_.setActiveBox(std::nullopt);
    return section.id;
}

}  // namespace wendle
