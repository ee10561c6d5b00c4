/*
 * Finds the section and picture that a paste goes after, and puts new items into that section as
 * one board update. For a clip, copies with new ids and file names are planned first, then
 * inserted, and their bytes are handed over for writing last. Photos from other programs skip the
 * planning and go straight to the insertion.
 */
#include "WendleModel/Clipboard/BoardClipboard.h"

#include "WendleCore/Layout/GroupSteps.h"

#include <algorithm>

// The section route of Paste and Duplicate: pictures picked inside a mosaic
// section get their copies right after the last of them.
namespace wendle {

std::optional<std::pair<QUuid, QUuid>> BoardClipboard::pickedSectionPictures(const QUuid& boardId) const {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const std::set<QUuid> picked = this->picked();
    if (!board || picked.empty()) return std::nullopt;
    for (const BoardSection& s : board->sections) {
        if (!isMosaic(s.kind)) continue;
        std::set<QUuid> held;
        std::optional<QUuid> last;
        for (const MediaItem& m : s.items)
            if (picked.count(m.id)) held.insert(m.id), last = m.id;
        // The whole pick must lie in this one section: with three picked and two held here, 2 != 3
        // and the search goes on. The pick is not empty, so equal sizes also mean that last is
        // set, by the section's order.
        if (held.size() == picked.size()) return std::pair{s.id, *last};
    }
    return std::nullopt;
}

bool BoardClipboard::pastePicturesIntoSection(const CardClip& clip, const QUuid& section, const QUuid& picture,
                                              const QUuid& board) {
    if (!clip.lines.empty()) return false;
    if (std::any_of(clip.cards.begin(), clip.cards.end(),
                    [](const FreeCard& c) { return c.kind != FreeKind::image || !c.media; }))
        return false;
    // The copies stand in the section at once; their files are written on the picture pool.
    // An image card's title goes with its picture as the caption.
    std::vector<std::optional<MediaItem>> loose(clip.pictures.begin(), clip.pictures.end());
    for (const FreeCard& c : clip.cards) loose.emplace_back(GroupSteps::pictureOf(c));
    // These point into loose, which must not grow from here on, as that could move its items.
    std::vector<const std::optional<MediaItem>*> candidates;
    for (const std::optional<MediaItem>& m : loose) candidates.push_back(&m);
    std::vector<PastedPictures::Picture> toWrite;
    std::vector<MediaItem> copies;
    for (std::optional<MediaItem>& copy : plannedCopies(candidates, clip, toWrite))
        if (copy) copies.push_back(std::move(*copy));
    // Pictures whose bytes were not found have no copy; with none left, the board is still
    // untouched.
    if (copies.empty()) return false;
    if (!insertSectionPictures(copies, section, picture, board)) toWrite.clear();
    writeCopies(std::move(toWrite), board);
    return true;
}

bool BoardClipboard::insertSectionPictures(const std::vector<MediaItem>& pictures, const QUuid& section,
                                           const std::optional<QUuid>& after, const QUuid& board) {
    bool took = false;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        took = false;
        for (BoardSection& s : b.sections) {
            if (s.id != section) continue;
            auto at = std::find_if(s.items.begin(), s.items.end(), [&](const MediaItem& m) { return after && m.id == *after; });
            // After B in A, B, C the new ones land before C; with no match they go at the end,
            // which must not be stepped past.
            if (at != s.items.end()) ++at;
            s.items.insert(at, pictures.begin(), pictures.end());
            took = true;
            return;
        }
    });
    std::set<QUuid> ids;
    for (const MediaItem& m : pictures) ids.insert(m.id);
    pickPlaced(board, std::move(ids));
    return took;
}

}  // namespace wendle
