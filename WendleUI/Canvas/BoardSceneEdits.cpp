// A change of some free cards' values, of the shot list or of budget
// sections' budgets and nothing else, on the board the items were last brought
// in line with and with the same picks: only those cards' items, the shots
// sections' grids (which keep every tile whose shot is as it was) and those
// budget blocks (which keep every row whose line is as it was) are shown anew.
// Typing in a card, a shot's description or a cost of a 5,000-card board then
// costs what it touches, not the board. Anything more goes the whole way.
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardExtent.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardVideo.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"

#include <algorithm>

namespace wendle {

namespace {

// Every field of the board but its free cards, its shot list, its sections
// (compared on their own) and the time it was edited. A field the scene shows
// that is not compared here would leave its items behind after a change of it
// alone.
bool sameBesidesEdits(const Board& a, const Board& b) {
    return a.id == b.id && a.title == b.title && a.client == b.client && a.layout == b.layout &&
           a.sections.size() == b.sections.size() && a.hero == b.hero && a.heroList == b.heroList &&
           a.lines == b.lines && a.created == b.created && a.parent == b.parent && a.cover == b.cover &&
           a.tagline == b.tagline && a.share == b.share && a.showShotList == b.showShotList &&
           a.budgetShare == b.budgetShare && a.phone == b.phone && a.trash == b.trash && a.backdrop == b.backdrop &&
           a.grid == b.grid && a.titleAt == b.titleAt && a.away == b.away;
}

// Every field of a section but its budget, which the section's budget block
// draws. As above, a field not compared here would be left behind.
bool sameBesidesBudget(const BoardSection& a, const BoardSection& b) {
    return a.id == b.id && a.kind == b.kind && a.title == b.title && a.items == b.items && a.text == b.text &&
           a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.boxes == b.boxes &&
           a.fills == b.fills && a.removedRows == b.removedRows;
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
    now.pickedShot = model_.pickedShot();
    now.activeBox = model_.activeBox();
    now.showTalentSizes = model_.settings().showTalentSizes;
    now.canSample = canSample_;
    now.readOnly = readOnly();
    return now;
}

bool BoardScene::followCardEdits(const std::shared_ptr<const Board>& handle, const Followed& now) {
    // Paper takes every item's cache away after the whole way; a board away
    // is drawn with room for its call sheets the whole way.
    if (!shown_ || handle == shown_ || !(now == followed_) || printing_ || model_.isAway(board_)) return false;
    const Board& was = *shown_;
    const Board& is = *handle;
    if (was.free.size() != is.free.size() || !sameBesidesEdits(was, is)) return false;
    // Budget sections whose budget alone changed, none of them grown or shrunk.
    std::vector<std::pair<const BoardSection*, SectionItem*>> budgets;
    for (std::size_t i = 0; i < is.sections.size(); ++i) {
        const BoardSection& before = was.sections[i];
        const BoardSection& after = is.sections[i];
        if (!sameBesidesBudget(before, after)) return false;
        if (before.budget == after.budget) continue;
        SectionItem* item = sections_.value(after.id);
        if (after.kind != SectionKind::budget || !item) return false;
        budgets.emplace_back(&after, item);
    }
    SectionFrameMap frames;
    if (!budgets.empty()) {
        frames = sectionFrames(is.sections, is);
        if (frames != sectionFrames(was.sections, was)) return false;
    }
    const bool shotsChanged = !(was.scenes == is.scenes);
    std::vector<std::pair<std::size_t, CardItem*>> changed;
    // Cards shared by both boards are the same values; a shot card shows its
    // shot from the shot list, so it may change with that alone.
    if (shotsChanged || !(was.free == is.free))
        for (std::size_t i = 0; i < is.free.size(); ++i) {
            const FreeCard& before = was.free[i];
            const FreeCard& after = is.free[i];
            if (before.id != after.id) return false;
            const bool linked = shotsChanged && (before.shot || after.shot);
            if (!linked && (&before == &after || before == after)) continue;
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
        CardVideo::follow(*item, model_, *this);
    }
    for (const auto& [section, item] : budgets) {
        item->takeBudget(section->budget);
        followBudget(*item, *section, is, frames.value(section->id));
    }
    if (shotsChanged) shotGrids_->follow();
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
