// A change of some free cards' values and nothing else, on the board the items
// were last brought in line with and with the same picks: only those cards'
// items are shown anew. Typing in a card of a 5,000-card board then costs the
// card, not the board. Anything more goes the whole way.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardExtent.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/NoteEditing.h"

#include <algorithm>

namespace wendle {

namespace {

// Every field of the board but its free cards and the time it was edited.
// A field the scene shows that is not compared here would leave its items
// behind after a change of it alone.
bool sameBesidesCards(const Board& a, const Board& b) {
    return a.id == b.id && a.title == b.title && a.client == b.client && a.layout == b.layout &&
           a.sections == b.sections && a.hero == b.hero && a.heroList == b.heroList && a.lines == b.lines &&
           a.scenes == b.scenes && a.created == b.created && a.parent == b.parent && a.cover == b.cover &&
           a.tagline == b.tagline && a.share == b.share && a.showShotList == b.showShotList &&
           a.budgetShare == b.budgetShare && a.phone == b.phone && a.trash == b.trash && a.backdrop == b.backdrop &&
           a.grid == b.grid && a.titleAt == b.titleAt && a.away == b.away;
}

// A card whose face depends on other cards or boards: a column and the cards
// inside one, and a board card.
bool leansOnOthers(const FreeCard& card) {
    return card.parent || card.kind == FreeKind::column || card.kind == FreeKind::board;
}

}  // namespace

BoardScene::Followed BoardScene::followedNow() const {
    Followed now;
    now.marked = model_.marked();
    now.selection = model_.selection();
    now.editing = model_.editing();
    now.pickedSection = model_.pickedSection();
    now.showTalentSizes = model_.settings().showTalentSizes;
    now.canSample = canSample_;
    now.readOnly = readOnly();
    return now;
}

bool BoardScene::followCardEdits(const std::shared_ptr<const Board>& handle, const Followed& now) {
    if (!shown_ || handle == shown_ || !(now == followed_)) return false;
    const Board& was = *shown_;
    const Board& is = *handle;
    if (was.free.size() != is.free.size() || !sameBesidesCards(was, is)) return false;
    std::vector<std::pair<std::size_t, CardItem*>> changed;
    for (std::size_t i = 0; i < is.free.size(); ++i) {
        const FreeCard& before = was.free[i];
        const FreeCard& after = is.free[i];
        if (before.id != after.id) return false;
        if (before == after) continue;
        CardItem* item = cards_.value(after.id);
        if (!item || leansOnOthers(before) || leansOnOthers(after)) return false;
        changed.emplace_back(i, item);
    }

    shown_ = handle;
    // Every item reads the board it is on through its context: the board as it is now.
    for (const auto* items : {&cards_, &children_})
        for (CardItem* item : *items) item->setBoard(handle);
    std::set<QUuid> picked = now.marked;
    if (now.selection) picked.insert(*now.selection);
    for (const auto& [index, item] : changed) {
        const FreeCard& card = is.free[index];
        FaceContext context = item->context();
        context.editing = now.editing == card.id;
        context.picked = picked.count(card.id) > 0;
        context.shownHeight = card.height;
        linkContext(card, context);
        if (item->show(card, index, context.picked, look_, context)) askPreview(card, context);
    }
    followEditors(is);
    // The note being written measures its editor, whose text may have changed.
    notes_->follow();
    bool resized = false;
    const auto measure = [&](const CardItem* item) {
        const QUuid& id = item->card().id;
        if (const double height = item->laidOutHeight(); heights_.value(id, -1) != height) {
            heights_.insert(id, height);
            resized = true;
        }
    };
    for (const auto& [index, item] : changed) measure(item);
    if (now.editing)
        if (const CardItem* written = cards_.value(*now.editing)) measure(written);
    followLines(is, picked);
    followPill(is);
    if (resized) emit heightsChanged();
    followExtent(is);
    return true;
}

}  // namespace wendle
