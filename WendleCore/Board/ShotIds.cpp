#include "WendleCore/Board/ShotIds.h"

#include <QSet>

namespace wendle::ShotIds {

std::vector<QUuid> repair(Board& board) {
    QSet<QUuid> seen;
    std::vector<QUuid> shared;
    for (ShotScene& scene : board.scenes)
        for (Shot& shot : scene.shots) {
            if (!seen.contains(shot.id)) {
                seen.insert(shot.id);
                continue;
            }
            shared.push_back(shot.id);
            do shot.id = QUuid::createUuid();
            while (seen.contains(shot.id));
            seen.insert(shot.id);
        }
    return shared;
}

}  // namespace wendle::ShotIds
