/*
 * Hands out a page's version from memory while its inputs equal those it was made from, and
 * otherwise calls the maker and keeps the new answer over the old.
 */
#include "WendleModel/Sharing/PageVersionMemo.h"

#include <iterator>

namespace wendle {

std::optional<QString> PageVersionMemo::version(const QString& key, const Board& board, const CardHeights& heights,
                                                const StudioSettings& settings, const Make& make) {
    // A page reads the heights of the board's own cards only.
    CardHeights own;
    for (const FreeCard& card : board.free)
        if (const auto h = heights.constFind(card.id); h != heights.constEnd()) own.insert(card.id, *h);
    if (const auto memo = memos_.find(key); memo != memos_.end())
        if (memo->second.heights == own && memo->second.settings == settings && memo->second.board == board)
            return memo->second.version;
    std::optional<QString> version = make(own);
    // A maker's empty answer is remembered too, so it is not asked again until an input changes.
    memos_[key] = Memo{board, own, settings, version};
    return version;
}

void PageVersionMemo::forgetGone(const std::function<bool(const QUuid& board)>& gone) {
    // erase gives the next entry itself, since the iterator it took is no longer valid.
    for (auto it = memos_.begin(); it != memos_.end();) it = gone(it->second.board.id) ? memos_.erase(it) : std::next(it);
}

}  // namespace wendle
