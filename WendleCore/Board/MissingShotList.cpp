/*
 * Adds a shots section to a board whose layout calls for one, and blank shots when no scene holds
 * any. The checks that can refuse all run before the first change, so a false return leaves the
 * board untouched. A board that already has a shots section is refused too, and gets no blank
 * shots even if its scenes are empty.
 */
#include "WendleCore/Board/MissingShotList.h"

#include "WendleCore/Layout/SectionFrames.h"

#include <algorithm>

namespace wendle {

namespace {

bool sectionsHavePlaces(const std::vector<BoardSection>& sections) {
    return std::any_of(sections.begin(), sections.end(), [](const BoardSection& s) { return s.x.has_value(); });
}

}  // namespace

bool addMissingShotList(Board& board) {
    if (!Layouts::includesShotList(board.layout) || board.sections.empty()) return false;
    const auto isShots = [](const BoardSection& s) { return s.kind == SectionKind::shots; };
    if (std::any_of(board.sections.begin(), board.sections.end(), isShots)) return false;
    const auto anchor = std::find_if(board.sections.rbegin(), board.sections.rend(),
                                     [](const BoardSection& s) { return s.kind == SectionKind::moodboard; });
    if (anchor == board.sections.rend()) return false;

    BoardSection list(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"));
    // On a board whose sections the user arranged, the list stands beside the
    // moodboard, top-aligned; otherwise it takes its slot in the row.
    if (sectionsHavePlaces(board.sections)) {
        // Measured before the insertion: `anchor` points into the sections and must not be used
        // once the insert has moved them.
        const SectionFrameMap frames = sectionFrames(board.sections, board);
        if (const auto frame = frames.constFind(anchor->id); frame != frames.constEnd()) {
            list.x = frame->maxX() + SectionRow::gap;
            list.y = frame->minY();
        }
    }
    // base() of a reverse iterator points one past its element: a last moodboard at index 1 puts
    // the list at index 2.
    board.sections.insert(anchor.base(), std::move(list));

    const bool anyShot = std::any_of(board.scenes.begin(), board.scenes.end(),
                                     [](const ShotScene& scene) { return !scene.shots.empty(); });
    if (!anyShot) {
        // front() below needs a scene to exist.
        if (board.scenes.empty())
            board.scenes.push_back(ShotScene{QUuid::createUuid(), QStringLiteral("Scene 1"), QString(), QString(), {}});
        for (int i = 0; i < Layouts::kBlankShots; ++i) board.scenes.front().shots.push_back(Board::blankShot());
        ShotList::renumber(board.scenes);
    }
    return true;
}

}  // namespace wendle
