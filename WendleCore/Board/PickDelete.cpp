#include "WendleCore/Board/PickDelete.h"

#include <algorithm>
#include <iterator>

namespace wendle::PickDelete {

namespace {

// Each picture's place is counted among the pictures that stay, so that one
// put back alone, or all of them newest first, lands between its neighbours.
void trashPictures(Board& board, const std::set<QUuid>& ids, Date now, std::vector<TrashItem>& trash) {
    for (BoardSection& section : board.sections) {
        std::int64_t staying = 0;
        for (const MediaItem& picture : section.items) {
            if (!ids.count(picture.id)) {
                ++staying;
                continue;
            }
            TrashItem item;
            item.id = QUuid::createUuid();
            item.deleted = now;
            item.picture = picture;
            item.section = section.id;
            item.index = staying;
            trash.push_back(std::move(item));
        }
        std::erase_if(section.items, [&](const MediaItem& m) { return ids.count(m.id) > 0; });
    }
}

// The cards that leave: the picked ones and every card showing the shot of a
// picked shot card, in board order.
std::vector<QUuid> leaving(const Board& board, const std::set<QUuid>& ids) {
    std::set<QUuid> shots;
    for (const FreeCard& card : board.free)
        if (ids.count(card.id) && card.shot) shots.insert(*card.shot);
    std::vector<QUuid> out;
    for (const FreeCard& card : board.free)
        if (ids.count(card.id) || (card.shot && shots.count(*card.shot))) out.push_back(card.id);
    return out;
}

std::optional<std::int64_t> sceneHolding(const Board& board, const QUuid& shot) {
    for (std::size_t i = 0; i < board.scenes.size(); ++i) {
        const auto& shots = board.scenes[i].shots;
        if (std::any_of(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == shot; }))
            return static_cast<std::int64_t>(i);
    }
    return std::nullopt;
}

// `lines`: the board's lines before any card left, so that a line between two
// leaving cards is in the trash item of each and comes back with the second put back.
TrashItem takeCard(Board& board, const QUuid& id, Date now, const SharedList<Line>& lines) {
    const auto& cards = std::as_const(board.free);
    const auto at = std::find_if(cards.begin(), cards.end(), [&](const FreeCard& c) { return c.id == id; });
    TrashItem item;
    item.id = QUuid::createUuid();
    item.deleted = now;
    item.card = *at;
    board.free.erase(at);
    const FreeCard& card = *item.card;
    board.free.editWhere([&](const FreeCard& child) { return child.parent == card.id; }, [&](FreeCard& child) {
        child.parent.reset();
        child.x = card.x;
        child.y = card.y + 60;
    });
    const auto attached = [&](const Line& l) { return l.from == card.id || l.to == card.id; };
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(item.lines), attached);
    board.lines.removeIf(attached);
    return item;
}

}  // namespace

std::vector<QUuid> apply(Board& board, const std::set<QUuid>& ids, Date now) {
    std::vector<TrashItem> trash = board.trash.value_or(std::vector<TrashItem>{});
    // The cover picture may leave picked itself, on its image card or as the frame of a shot card's shot.
    const bool coverShown = board.cover && board.showsPicture(*board.cover);
    board.lines.removeIf([&](const Line& l) { return ids.count(l.id) > 0; });
    trashPictures(board, ids, now, trash);

    const SharedList<Line> lines = board.lines;
    std::vector<QUuid> linked;
    std::set<QUuid> shotsTaken;
    for (const QUuid& id : leaving(board, ids)) {
        TrashItem item = takeCard(board, id, now, lines);
        const FreeCard& card = *item.card;
        if (card.shot && shotsTaken.insert(*card.shot).second) {
            item.scene = sceneHolding(board, *card.shot);
            item.shot = ShotList::remove(*card.shot, board.scenes);
            if (!item.shot) item.scene.reset();
        }
        if (card.link) linked.push_back(*card.link);
        trash.push_back(std::move(item));
    }
    if (!trash.empty() || board.trash) board.trash = std::move(trash);
    if (coverShown && !board.showsPicture(*board.cover)) board.cover.reset();
    return linked;
}

}  // namespace wendle::PickDelete
