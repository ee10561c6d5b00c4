#include "WendleCore/Board/MissingShotList.h"

#include <algorithm>

namespace wendle {

bool addMissingShotList(Board& board) {
    if (!Layouts::includesShotList(board.layout) || board.sections.empty()) return false;
    const auto isShots = [](const BoardSection& s) { return s.kind == SectionKind::shots; };
    if (std::any_of(board.sections.begin(), board.sections.end(), isShots)) return false;
    const auto anchor = std::find_if(board.sections.rbegin(), board.sections.rend(),
                                     [](const BoardSection& s) { return s.kind == SectionKind::moodboard; });
    if (anchor == board.sections.rend()) return false;

    board.sections.insert(anchor.base(), BoardSection(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list")));

    const bool anyShot = std::any_of(board.scenes.begin(), board.scenes.end(),
                                     [](const ShotScene& scene) { return !scene.shots.empty(); });
    if (!anyShot) {
        if (board.scenes.empty())
            board.scenes.push_back(ShotScene{QUuid::createUuid(), QStringLiteral("Scene 1"), QString(), QString(), {}});
        for (int i = 0; i < Layouts::kBlankShots; ++i) board.scenes.front().shots.push_back(Board::blankShot());
        ShotList::renumber(board.scenes);
    }
    return true;
}

}  // namespace wendle
