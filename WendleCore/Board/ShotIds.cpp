#include "WendleCore/Board/ShotIds.h"

#include <QSet>

namespace wendle::ShotIds {

namespace {

// Ids met so far; a repeat is replaced by a fresh one and noted in `shared`.
struct Seen {
    QSet<QUuid> ids;
    std::vector<QUuid> shared;

    void take(QUuid& id) {
        if (!ids.contains(id)) {
            ids.insert(id);
            return;
        }
        shared.push_back(id);
        do id = QUuid::createUuid();
        while (ids.contains(id));
        ids.insert(id);
    }
};

}  // namespace

std::vector<QUuid> repair(Board& board) {
    Seen seen;
    for (ShotScene& scene : board.scenes)
        for (Shot& shot : scene.shots) seen.take(shot.id);
    return std::move(seen.shared);
}

std::vector<QUuid> repairScenes(Board& board) {
    Seen seen;
    for (ShotScene& scene : board.scenes) seen.take(scene.id);
    return std::move(seen.shared);
}

}  // namespace wendle::ShotIds
