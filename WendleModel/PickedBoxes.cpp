/*
 * Works out from activeBox_ which hero video or call-sheet row is picked, and plays or pauses a
 * picked video. Both lookups test the focused box before they fetch the board, and give nullopt as
 * soon as one condition fails. togglePickedVideo builds on pickedHeroVideo, falls back to the card
 * in selection_, and acts through the VideoControl found for the file.
 */
#include "WendleCore/Board/CallSheetRows.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleModel/WendleModel.h"

#include <algorithm>

// What of a section's boxes is picked: a hero video or a call-sheet row, read
// from the focused box; and Space on a picked video. Nothing here changes a board.
namespace wendle {

std::optional<std::pair<std::size_t, HeroVideo>> WendleModel::pickedHeroVideo(const QUuid& boardId) const {
    onModelThread();
    if (!activeBox_ || activeBox_->typing || !isVideoBoxKey(activeBox_->key)) return std::nullopt;
    const BoardHandle board = boardHandle(boardId);
    if (!board) return std::nullopt;
    const auto found = heroVideoOfBox(*board, activeBox_->key);
    if (!found) return std::nullopt;
    // heroVideoOfBox gives the video first and the index second; callers here expect the index
    // first.
    return std::pair{found->second, found->first};
}

std::optional<std::pair<QUuid, QString>> WendleModel::pickedLogisticsRow(const QUuid& boardId) const {
    onModelThread();
    if (!activeBox_ || activeBox_->typing || !callSheetRow(activeBox_->key)) return std::nullopt;
    const BoardHandle board = boardHandle(boardId);
    if (!board) return std::nullopt;
    for (const BoardSection& section : board->sections) {
        if (section.id != activeBox_->section) continue;
        // The key alone does not settle it: the focused section must also be a logistics one.
        if (section.kind != SectionKind::logistics) return std::nullopt;
        return std::pair{section.id, activeBox_->key};
    }
    return std::nullopt;
}

bool WendleModel::togglePickedVideo(const QUuid& boardId) {
    onModelThread();
    std::optional<QString> file;
    if (const auto hero = pickedHeroVideo(boardId)) file = videos().videoFile(hero->second);
    // Reached with a focused hero video too, when that gave no file.
    if (!file && selection_) {
        const BoardHandle board = boardHandle(boardId);
        if (!board) return false;
        const auto card = std::find_if(board->free.begin(), board->free.end(),
                                       [&](const FreeCard& c) { return c.id == *selection_; });
        if (card == board->free.end() || !card->video) return false;
        file = videos().videoFile(*card->video);
    }
    if (!file) return false;
    const std::shared_ptr<VideoControl> control = VideoControl::find(*file);
    if (!control) return false;
    control->togglePlay();
    return true;
}

}  // namespace wendle
