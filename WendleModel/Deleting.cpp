/*
 * Decides what one press of Delete removes, taking the first match in a fixed order: hero video,
 * section, logistics row, shot frame, shot, and last the marked and selected cards. Each press
 * handles one kind only. deleteSelection also frees the boards that the deleted cards led to.
 */
#include "WendleCore/Board/PickDelete.h"
#include "WendleModel/WendleModel.h"

#include <algorithm>

// Delete on the board: one dispatcher choosing what the Delete key means, and
// the delete of the pick into the board's trash.
namespace wendle {

const std::optional<QUuid>& WendleModel::askDeleteShot() const {
    onModelThread();
    return askDeleteShot_;
}

void WendleModel::setAskDeleteShot(std::optional<QUuid> value) {
    onModelThread();
    publish(askDeleteShot_, value, Field::askDeleteShot);
}

std::optional<QUuid> WendleModel::focusedShotFrame() const {
    onModelThread();
    static const QString prefix = QStringLiteral("frame:");
    if (!activeBox_ || activeBox_->typing || !activeBox_->key.startsWith(prefix)) return std::nullopt;
    // The rest of a key such as "frame:<id>" is parsed as a QUuid; malformed text gives a null
    // one, which counts as no focus.
    const QUuid shot(activeBox_->key.mid(prefix.size()));
    if (shot.isNull()) return std::nullopt;
    return shot;
}

void WendleModel::deletePicked(const QUuid& boardId) {
    onModelThread();
    if (const auto hero = pickedHeroVideo(boardId)) {
        videos_->removeHero(hero->first, boardId);
        setActiveBox(std::nullopt);
        return;
    }
    if (pickedSection_) return sections_->deleteSection(*pickedSection_, boardId);
    if (const auto row = pickedLogisticsRow(boardId)) return sections_->deleteRow(row->second, row->first, boardId);
    if (const auto shot = focusedShotFrame()) {
        shots_->removeShotFrame(*shot, boardId);
        setActiveBox(std::nullopt);
        // The focus goes from the frame to its shot, so a second Delete reaches deleteShot below.
        setPickedShot(*shot);
        return;
    }
    if (!pickedShot_) return deleteSelection(boardId);
    shots_->deleteShot(*pickedShot_, boardId);
}

void WendleModel::deleteSelection(const QUuid& boardId) {
    onModelThread();
    std::set<QUuid> ids = marked_;
    if (selection_) ids.insert(*selection_);
    // Leaves before lastRecord_ is cleared, so Delete with nothing picked makes no undo step.
    if (ids.empty()) return;
    lastRecord_.reset();
    std::vector<QUuid> linked;
    const Date at = now();
    update(boardId, [&](Board& board) { linked = PickDelete::apply(board, ids, at); });
    if (!linked.empty()) {
        // Copied after update, as an earlier copy would put the deleted cards back.
        Boards boards = boards_;
        for (const QUuid& link : linked) {
            const auto found = std::find_if(boards.begin(), boards.end(), [&](const BoardHandle& b) { return b->id == link; });
            if (found == boards.end() || !(*found)->parent) continue;
            // Boards are shared through handles, so a changed copy replaces the old one and other
            // holders keep what they had.
            auto freed = std::make_shared<Board>(**found);
            freed->parent.reset();
            *found = std::move(freed);
        }
        setBoards(std::move(boards));
        boardsChanged();
    }
    // Clears the pick, which would otherwise still name deleted cards.
    setSelection(std::nullopt);
    setEditing(std::nullopt);
    setMarked({});
}

}  // namespace wendle
