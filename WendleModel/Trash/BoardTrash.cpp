#include "WendleModel/Trash/BoardTrash.h"

#include "WendleCore/Layout/GroupSteps.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/UndoHistory.h"

#include <algorithm>
#include <set>
#include <vector>

namespace wendle {

namespace {

// Keeps the trash items whose id is not in `ids`; no trash is left absent.
void removeTrashItems(const std::set<QUuid>& ids, Board& board) {
    if (!board.trash) return;
    std::erase_if(*board.trash, [&](const TrashItem& item) { return ids.count(item.id) > 0; });
    if (board.trash->empty()) board.trash.reset();
}

// Into its section; else as an image card at the camera (true).
bool putPictureBack(const TrashItem& item, Board& board, Point camera) {
    const auto section = std::find_if(board.sections.begin(), board.sections.end(), [&](const BoardSection& s) {
        return item.section && s.id == *item.section;
    });
    if (section != board.sections.end()) {
        const auto size = static_cast<std::int64_t>(section->items.size());
        const std::int64_t at = std::clamp<std::int64_t>(item.index.value_or(size), 0, size);
        section->items.insert(section->items.begin() + at, *item.picture);
        return false;
    }
    board.free.push_back(GroupSteps::imageCard(QUuid::createUuid(), camera.x - 150, camera.y - 100, 300.0, *item.picture));
    return true;
}

void putShotBack(const TrashItem& item, FreeCard& card, Board& board) {
    Shot shot = *item.shot;
    const std::vector<Shot> shots = board.shots();
    if (std::any_of(shots.begin(), shots.end(), [&](const Shot& s) { return s.id == shot.id; })) {
        shot.id = QUuid::createUuid();
        card.shot = shot.id;
    }
    if (board.scenes.empty())
        board.scenes.push_back(ShotScene{QUuid::createUuid(), QStringLiteral("Scene 1"), QString(), QString(), {}});
    const auto last = static_cast<std::int64_t>(board.scenes.size()) - 1;
    ShotList::add(std::move(shot), std::clamp<std::int64_t>(item.scene.value_or(last), 0, last), board.scenes);
}

// Puts the card back with what went with it; the board its card opens, if any.
std::optional<QUuid> putCardBack(const TrashItem& item, Board& board) {
    FreeCard card = *item.card;
    const auto hasCard = [&](const QUuid& id) {
        return std::any_of(board.free.begin(), board.free.end(), [&](const FreeCard& c) { return c.id == id; });
    };
    if (card.parent && !hasCard(*card.parent)) card.parent.reset();
    if (item.shot) putShotBack(item, card, board);
    card.z = board.nextZ();
    board.free.push_back(card);
    for (const Line& line : item.lines) {
        const bool fromOk = !line.from || hasCard(*line.from);
        const bool toOk = !line.to || hasCard(*line.to);
        const bool fresh = std::none_of(board.lines.begin(), board.lines.end(), [&](const Line& l) { return l.id == line.id; });
        if (fromOk && toOk && fresh) board.lines.push_back(line);
    }
    return card.link;
}

// Whether the board `linked` stands as a project apart from the one `holder`
// belongs to.
bool standsApart(const QUuid& linked, const QUuid& holder, const FeatureHost::Boards& boards) {
    const UndoHistory::ParentLinks links = UndoHistory::parentLinks(boards);
    return !links.parents.contains(linked) && UndoHistory::rootProject(holder, links.parents) != linked;
}

}  // namespace

BoardTrash::BoardTrash(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

void BoardTrash::restore(const QUuid& item, const QUuid& boardId) {
    host_.clearLastRecord();
    std::optional<QUuid> link;
    bool asCard = false;
    const Point at = host_.camera();
    host_.update(boardId, [&](Board& board) {
        if (!board.trash) return;
        const auto found = std::find_if(board.trash->begin(), board.trash->end(),
                                        [&](const TrashItem& t) { return t.id == item; });
        if (found == board.trash->end()) return;
        const TrashItem taken = *found;
        removeTrashItems({item}, board);
        if (taken.picture) asCard = putPictureBack(taken, board, at);
        if (taken.card) link = putCardBack(taken, board);
    });
    // A card at a camera near the board's top or left edge would reach past it, off the canvas.
    if (asCard) host_.growIfNeeded(boardId);
    // The board the card opens, standing as a project (let go when the card
    // was trashed), hangs below this one again; not an undo step of its own.
    // One on the other computer stays a project of its own: there it is only
    // viewed, and it comes home in place only as the project it left as. One
    // hanging below another board stays where it belongs, and so does the
    // project this board itself belongs to.
    if (link && !host_.isAway(*link) && standsApart(*link, boardId, host_.boards()))
        host_.setBoardParent(*link, boardId);
}

void BoardTrash::emptyTrash(const QUuid& boardId, std::optional<int> olderThanDays, Date at) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board || !board->trash || board->trash->empty()) return;
    std::vector<TrashItem> gone;
    for (const TrashItem& item : *board->trash)
        if (!olderThanDays || item.deleted < at.addingSeconds(*olderThanDays * -86400.0)) gone.push_back(item);
    if (gone.empty()) return;
    std::set<QUuid> ids;
    for (const TrashItem& item : gone) ids.insert(item.id);
    host_.clearLastRecord();
    const auto removal = [&ids](Board& b) { removeTrashItems(ids, b); };
    if (olderThanDays) host_.updateQuietly(boardId, removal);
    else host_.update(boardId, removal);
    if (host_.boardHandle(boardId) == board) return;  // away on the other computer: nothing changed
    for (const TrashItem& item : gone)
        for (const QString& file : item.files()) host_.giveUpFile(file);
}

void BoardTrash::emptyOldTrash() {
    std::vector<QUuid> withTrash;
    for (const FeatureHost::BoardHandle& b : host_.boards())
        if (b->trash && !b->trash->empty()) withTrash.push_back(b->id);
    for (const QUuid& id : withTrash) emptyTrash(id, TrashItem::days, host_.now());
}

void BoardTrash::setTrashFor(std::optional<QUuid> value) {
    trashFor_ = std::move(value);
    emit changed();
}

}  // namespace wendle
