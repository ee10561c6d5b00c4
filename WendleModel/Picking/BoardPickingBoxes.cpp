/*
 * Reads the host's focused box to tell which hero video or call-sheet row is picked, and toggles
 * playback of a picked video. A box being typed in does not count as picked, so both lookups give
 * nullopt for it. togglePickedVideo tries the hero video, then the selected card, and returns true
 * only once it has called togglePlay on a live control.
 */
#include "WendleModel/Picking/BoardPicking.h"

#include "WendleCore/Board/CallSheetRows.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoControl.h"

#include <algorithm>

// What of a section's boxes is picked: a hero video or a call-sheet row, read
// from the focused box; and Space on a picked video. Nothing here changes a board.
namespace wendle {

std::optional<std::pair<std::size_t, HeroVideo>> BoardPicking::pickedHeroVideo(const QUuid& boardId) const {
    const std::optional<ActiveBox>& box = host_.activeBox();
    if (!box || box->typing || !isVideoBoxKey(box->key)) return std::nullopt;
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return std::nullopt;
    const auto found = heroVideoOfBox(*board, box->key);
    if (!found) return std::nullopt;
    // The found pair is turned round here: heroVideoOfBox has the video first, this method returns
    // the index first.
    return std::pair{found->second, found->first};
}

std::optional<std::pair<QUuid, QString>> BoardPicking::pickedLogisticsRow(const QUuid& boardId) const {
    const std::optional<ActiveBox>& box = host_.activeBox();
    if (!box || box->typing || !callSheetRow(box->key)) return std::nullopt;
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return std::nullopt;
    for (const BoardSection& section : board->sections) {
        // The box's section is looked up on the board asked about; if the focus belongs to another
        // board, no section matches and the result is nullopt.
        if (section.id != box->section) continue;
        if (section.kind != SectionKind::logistics) return std::nullopt;
        return std::pair{section.id, box->key};
    }
    return std::nullopt;
}

bool BoardPicking::togglePickedVideo(const QUuid& boardId) {
    std::optional<QString> file;
    if (const auto hero = pickedHeroVideo(boardId)) file = videos_.videoFile(hero->second);
    const std::optional<QUuid>& selection = host_.selection();
    // The selected card counts only while the hero video gave no file, so a focused hero video
    // with a file wins over it.
    if (!file && selection) {
        const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
        if (!board) return false;
        const auto card = std::find_if(board->free.begin(), board->free.end(),
                                       [&](const FreeCard& c) { return c.id == *selection; });
        // The selection may also be a line or a section picture, which is not found among the
        // cards, or a card without a video.
        if (card == board->free.end() || !card->video) return false;
        file = videos_.videoFile(*card->video);
    }
    if (!file) return false;
    const std::shared_ptr<VideoControl> control = VideoControl::find(*file);
    if (!control) return false;
    control->togglePlay();
    return true;
}

}  // namespace wendle
