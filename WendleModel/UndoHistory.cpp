#include "WendleModel/UndoHistory.h"

#include <QSet>

namespace wendle::UndoHistory {

ParentLinks parentLinks(const Boards& boards) {
    ParentLinks links;
    QSet<QUuid> present;
    links.ids.reserve(boards.size());
    for (const auto& b : boards) {
        present.insert(b->id);
        links.ids.push_back(b->id);
    }
    for (const auto& b : boards)
        if (b->parent && present.contains(*b->parent)) links.parents.insert(b->id, *b->parent);
    return links;
}

QUuid rootProject(const QUuid& id, const QHash<QUuid, QUuid>& parents) {
    QUuid at = id;
    QSet<QUuid> seen{at};
    for (auto up = parents.constFind(at); up != parents.constEnd(); up = parents.constFind(at)) {
        if (seen.contains(*up)) break;
        at = *up;
        seen.insert(at);
    }
    return at;
}

std::set<QUuid> boardIDs(const QUuid& project, const QHash<QUuid, QUuid>& parents, const std::vector<QUuid>& among) {
    std::set<QUuid> ids;
    for (const QUuid& id : among)
        if (rootProject(id, parents) == project) ids.insert(id);
    return ids;
}

namespace {

// The first board of the list for each id.
QHash<QUuid, std::shared_ptr<const Board>> byId(const Boards& boards) {
    QHash<QUuid, std::shared_ptr<const Board>> map;
    for (const auto& b : boards)
        if (!map.contains(b->id)) map.insert(b->id, b);
    return map;
}

// The snapshot's board with the present one's share and phone links.
std::shared_ptr<const Board> keepingLinks(const std::shared_ptr<const Board>& kept, const Board* now) {
    if (!now || (kept->share == now->share && kept->phone == now->phone)) return kept;
    auto board = std::make_shared<Board>(*kept);
    board->share = now->share;
    board->phone = now->phone;
    return board;
}

// The board hanging below `parent`, the same board when it does already.
std::shared_ptr<const Board> withParent(const std::shared_ptr<const Board>& board, const std::optional<QUuid>& parent) {
    if (board->parent == parent) return board;
    auto moved = std::make_shared<Board>(*board);
    moved->parent = parent;
    return moved;
}

// Whether a card of the board, on it or in its trash, opens the board `id`.
bool opens(const Board& board, const QUuid& id) {
    for (const FreeCard& c : board.free)
        if (c.link == id) return true;
    if (board.trash)
        for (const TrashItem& t : *board.trash)
            if (t.card && t.card->link == id) return true;
    return false;
}

// The present boards of the project that the snapshot does not hold and that
// a board card of the restored boards (or of these, in turn) still opens, with
// the boards below them: boards that stood elsewhere when the snapshot was
// kept, not boards made after it. In present order, each a project of its own
// unless its parent is among them.
Boards stillOpened(const Boards& restored, const std::set<QUuid>& group, const std::set<QUuid>& inSnapshot,
                   const Boards& present) {
    std::vector<const Board*> openers;
    for (const auto& b : restored) openers.push_back(b.get());
    std::set<QUuid> kept;
    for (std::size_t i = 0; i < openers.size(); ++i) {
        const bool keptOne = i >= restored.size();
        for (const auto& b : present)
            if (group.count(b->id) && !inSnapshot.count(b->id) && !kept.count(b->id) &&
                (opens(*openers[i], b->id) || (keptOne && b->parent == openers[i]->id))) {
                kept.insert(b->id);
                openers.push_back(b.get());
            }
    }
    Boards out;
    std::set<QUuid> placed;
    for (const auto& b : present) {
        if (!kept.count(b->id) || !placed.insert(b->id).second) continue;
        if (!b->parent || kept.count(*b->parent)) {
            out.push_back(b);
            continue;
        }
        auto own = std::make_shared<Board>(*b);
        own->parent.reset();
        out.push_back(std::move(own));
    }
    return out;
}

// Whether a card on the board itself (not in its trash) opens the board `id`.
bool opensOnBoard(const Board& board, const QUuid& id) {
    return board.free.firstWhere([&](const FreeCard& c) { return c.link == id; }) != nullptr;
}

// The snapshot's boards that stand in another project now (let go when their
// board card was deleted) and hang below their old parent again: only where
// that parent comes back too, is not on the other computer and opens the
// board with a card on it. A board its parent opens only from the trash, or
// whose parent stays elsewhere, stays a project of its own, so it is never
// hidden below a board that does not show it.
std::set<QUuid> hungAgain(const Boards& snapshot, const std::set<QUuid>& own,
                          const QHash<QUuid, std::shared_ptr<const Board>>& presentById,
                          const QHash<QUuid, QUuid>& parents) {
    const auto then = byId(snapshot);
    std::set<QUuid> hung;
    const auto letGo = [&](const QUuid& id) { return presentById.contains(id) && !own.count(id); };
    // The board as the restore puts it back: as it is now when let go, else as the step held it.
    const auto restoredOf = [&](const QUuid& id) { return letGo(id) ? presentById.value(id) : then.value(id); };
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& b : snapshot) {
            if (!letGo(b->id) || hung.count(b->id) || !b->parent || !then.contains(*b->parent)) continue;
            const auto root = presentById.value(rootProject(b->id, parents));
            if (root && root->away) continue;
            const QUuid& up = *b->parent;
            if (letGo(up) && !hung.count(up)) continue;
            const auto parent = restoredOf(up);
            if (!parent || parent->away || !opensOnBoard(*parent, b->id)) continue;
            grew = hung.insert(b->id).second || grew;
        }
    }
    return hung;
}

void takeLinksBack(Boards& out, const Boards& snapshot, const Boards& present);

Boards restoreProject(const Boards& snapshot, const QUuid& project, const Boards& present, const Boards& openers) {
    const auto presentById = byId(present);
    const ParentLinks links = parentLinks(present);
    const std::set<QUuid> own = boardIDs(project, links.parents, links.ids);
    std::set<QUuid> group = own;
    std::set<QUuid> inSnapshot;
    const std::set<QUuid> hangs = hungAgain(snapshot, own, presentById, links.parents);
    // A board gone since the step that hung, then, below a board let go since
    // (up through boards gone too) went with that board's own work or on
    // Home, whose steps bring it back: it stays gone, never hidden below a
    // board that comes back as it is now.
    const auto thenById = byId(snapshot);
    const auto goneBelowLetGo = [&](const Board& b) {
        std::set<QUuid> seen{b.id};
        for (const Board* at = &b; at->parent && seen.insert(*at->parent).second;) {
            if (presentById.contains(*at->parent)) return !own.count(*at->parent);
            const auto up = thenById.constFind(*at->parent);
            if (up == thenById.constEnd()) return false;
            at = up->get();
        }
        return false;
    };

    Boards restored;
    restored.reserve(snapshot.size());
    for (const auto& b : snapshot) {
        inSnapshot.insert(b->id);
        const auto found = presentById.constFind(b->id);
        const std::shared_ptr<const Board> now = found == presentById.constEnd() ? nullptr : *found;
        // A board that stands in another project now (let go when its board
        // card was deleted) has been worked on there, under that project's
        // own steps: it comes back below the board it hung from with what it
        // holds now, and one of a project on the other computer stays there.
        if (now && !own.count(b->id)) {
            if (!hangs.count(b->id)) continue;
            restored.push_back(withParent(now, b->parent));
        } else if (!now && goneBelowLetGo(*b)) {
            continue;
        } else {
            restored.push_back(keepingLinks(b, now.get()));
        }
        group.insert(b->id);
    }
    const Boards opened = stillOpened(restored, group, inSnapshot, present);
    restored.insert(restored.end(), opened.begin(), opened.end());

    Boards out;
    out.reserve(present.size() + restored.size());
    bool placed = false;
    for (const auto& b : present) {
        if (!group.count(b->id)) {
            out.push_back(b);
            continue;
        }
        if (!placed) out.insert(out.end(), restored.begin(), restored.end());
        placed = true;
    }
    if (!placed) out.insert(out.end(), restored.begin(), restored.end());
    takeLinksBack(out, openers, present);
    return out;
}

// The link a card of a board kept as it is now takes back from the snapshot:
// none when the card opens a board of the result, or when the snapshot's link
// opens a board that is not in it.
std::optional<std::optional<QUuid>> linkBack(const std::optional<QUuid>& now, const std::optional<QUuid>& then,
                                             const std::set<QUuid>& result) {
    const auto opensOne = [&](const std::optional<QUuid>& link) { return link && result.count(*link); };
    if (now == then || opensOne(now) || (then && !opensOne(then))) return std::nullopt;
    return then;
}

// Where a card lies on a board: on it, or in the trash item at `trashAt`.
struct CardSpot {
    std::optional<std::size_t> trashAt;
};

// Where the card `card` lies on `board` now: in the trash item `item` when
// that still holds a card, else on the board, else in any trash item holding
// it (a card trashed since, or put back since, is the same card).
std::optional<CardSpot> spotOf(const Board& board, const QUuid& card, const std::optional<QUuid>& item) {
    const auto inTrash = [&](const auto& holds) -> std::optional<CardSpot> {
        if (board.trash)
            for (std::size_t at = 0; at < board.trash->size(); ++at)
                if ((*board.trash)[at].card && holds((*board.trash)[at])) return CardSpot{at};
        return std::nullopt;
    };
    if (item)
        if (auto spot = inTrash([&](const TrashItem& t) { return t.id == *item; })) return spot;
    if (board.free.firstWhere([&](const FreeCard& c) { return c.id == card; })) return CardSpot{};
    return inTrash([&](const TrashItem& t) { return t.card->id == card; });
}

// The board `now` with the links of its cards (on it and in its trash) that
// open no board of the result taken back from the board as the snapshot held
// it; null when none changes.
std::shared_ptr<const Board> linksTakenBack(const Board& now, const Board& then, const std::set<QUuid>& result) {
    std::shared_ptr<Board> out;
    const auto takeBack = [&](const FreeCard& was, const std::optional<QUuid>& item) {
        const std::optional<CardSpot> spot = spotOf(now, was.id, item);
        if (!spot) return;
        const auto same = [&](const FreeCard& c) { return c.id == was.id; };
        const FreeCard& card = spot->trashAt ? *(*now.trash)[*spot->trashAt].card : *now.free.firstWhere(same);
        const auto back = linkBack(card.link, was.link, result);
        if (!back) return;
        if (!out) out = std::make_shared<Board>(now);
        if (spot->trashAt) (*out->trash)[*spot->trashAt].card->link = *back;
        else out->free.editWhere(same, [&](FreeCard& c) { c.link = *back; });
    };
    for (const FreeCard& was : then.free) takeBack(was, std::nullopt);
    if (then.trash)
        for (const TrashItem& was : *then.trash)
            if (was.card) takeBack(*was.card, was.id);
    return out;
}

// Deleting a board unlinks the board cards of other projects that opened it;
// the boards kept as they are now get those links back with the board, and
// lose them again when the board goes on redo. `snapshot`: the boards as the
// step held them (on home all of them, for a project the other projects'
// boards whose cards it unlinked).
void takeLinksBack(Boards& out, const Boards& snapshot, const Boards& present) {
    const auto then = byId(snapshot);
    const auto now = byId(present);
    std::set<QUuid> result;
    for (const auto& b : out) result.insert(b->id);
    for (auto& b : out) {
        const auto was = then.constFind(b->id);
        if (was == then.constEnd() || now.value(b->id) != b) continue;  // new, or as the snapshot held it
        if (auto back = linksTakenBack(*b, **was, result)) b = std::move(back);
    }
}

Boards restoreHome(const Boards& snapshot, const Boards& present, const std::set<QUuid>& tookAway) {
    const auto presentById = byId(present);
    const ParentLinks now = parentLinks(present);
    const ParentLinks then = parentLinks(snapshot);
    std::set<QUuid> placed;
    Boards out;
    out.reserve(present.size() + snapshot.size());

    auto appendProject = [&](const QUuid& project, const Boards& from, const ParentLinks& links) {
        const std::set<QUuid> ids = boardIDs(project, links.parents, links.ids);
        for (const auto& b : from)
            if (ids.count(b->id) && placed.insert(b->id).second) out.push_back(b);
    };

    std::set<QUuid> inSnapshot;
    for (const auto& b : snapshot) inSnapshot.insert(b->id);
    // A project on its way to the other computer, or there, is never taken
    // away: it stays in front, where a project made since the step stands.
    for (const auto& b : present)
        if (!b->parent && b->away && !inSnapshot.count(b->id)) appendProject(b->id, present, now);
    for (const auto& b : snapshot) {
        if (b->parent) continue;
        const auto current = presentById.constFind(b->id);
        if (current == presentById.constEnd()) appendProject(b->id, snapshot, then);
        else if (!(*current)->parent) appendProject(b->id, present, now);
    }
    for (const auto& b : present)
        if (!b->parent && inSnapshot.count(b->id) && !placed.count(b->id)) appendProject(b->id, present, now);
    // A project made since the step that a board card of the boards kept still
    // opens (on its board or in its trash) was made below that board: it stays.
    // One the card already opened in the step, which did not hold it, had gone
    // by then: it goes again, as does one the step being redone took away (its
    // card on the board let go of it then).
    const auto thenById = byId(snapshot);
    const auto openedThen = [&](const Board& opener, const QUuid& id) {
        const auto was = thenById.constFind(opener.id);
        return was != thenById.constEnd() && opens(**was, id);
    };
    for (std::size_t at = 0; at < out.size(); ++at)
        for (const auto& b : present)
            if (!b->parent && !placed.count(b->id) && !tookAway.count(b->id) && opens(*out[at], b->id) &&
                !openedThen(*out[at], b->id))
                appendProject(b->id, present, now);
    takeLinksBack(out, snapshot, present);
    return out;
}

}  // namespace

Boards restore(const Boards& snapshot, const Scope& scope, const Boards& present, const std::set<QUuid>& tookAway,
               const Boards& openers) {
    return scope.project ? restoreProject(snapshot, *scope.project, present, openers)
                         : restoreHome(snapshot, present, tookAway);
}

}  // namespace wendle::UndoHistory
