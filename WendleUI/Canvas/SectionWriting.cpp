/*
 * Keeps the text items on the section items in step with the laid-out places, and turns presses
 * and typing on them into model changes. followSection drops items whose key is gone, makes the
 * missing ones with hooks back into this object, and shows the rest anew. A press on a box sets
 * the model's active box and leaves its point in pendingClick_; the follow that creates the editor
 * then uses that point for the caret. Typed words come back through the write hook, which measures
 * the live editor before it changes the board.
 */
#include "WendleUI/Canvas/SectionWriting.h"

#include "WendleModel/WendleModel.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionPlaces.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWordsRoom.h"

#include <QGraphicsView>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

namespace {

// Boxes come from the item's own list, the other places from its direct children. followSection
// deletes from this list, so a place must not turn up in both halves or it would be deleted twice.
std::vector<SectionTextItem*> placesOf(const SectionItem& item) {
    std::vector<SectionTextItem*> places = item.boxes();
    for (QGraphicsItem* child : item.childItems())
        if (auto* place = dynamic_cast<SectionTextItem*>(child)) places.push_back(place);
    return places;
}

QUuid sectionOf(const SectionTextItem& place) { return place.section() ? place.section()->section().id : QUuid(); }

bool onEditor(const SectionTextItem& place, QPointF scenePoint) {
    const SectionTextEditor* editor = place.editor();
    return editor && editor->contains(editor->mapFromScene(scenePoint));
}

}  // namespace

SectionWriting::SectionWriting(WendleModel& model, BoardScene& scene) : model_(model), scene_(scene) {}

void SectionWriting::follow() {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return;
    for (const BoardSection& stored : handle->sections) followSection(*handle, stored.id);
}

void SectionWriting::follow(const QUuid& section) {
    if (const WendleModel::BoardHandle handle = scene_.shownBoard()) followSection(*handle, section);
}

// The places laid out for the size the section's item shows, which is the
// live one while its corner is dragged.
void SectionWriting::followSection(const Board& board, const QUuid& id) {
    SectionItem* item = scene_.sectionItem(id);
    if (!item) return;
    const bool readOnly = scene_.readOnly();
    const std::optional<ActiveBox>& active = model_.activeBox();
    const std::vector<TextPlace> places = SectionPlaces::of(item->section(), board, item->frame().size(), readOnly);
    item->setStripWidth(SectionPlaces::stripWidth(item->section(), board, item->frame().size(), readOnly));
    std::vector<SectionTextItem*> kept = placesOf(*item);
    // The layout decides which keys live on: with items for a, b and c and places for a and c, b's
    // item goes. The walk is over placesOf's own vector, so a deletion that alters the parent's
    // child list doesn't upset it.
    for (SectionTextItem* old : kept)
        if (std::none_of(places.begin(), places.end(), [&](const TextPlace& p) { return p.key == old->key(); }))
            delete old;
    for (const TextPlace& place : places) {
        SectionTextItem* shown = this->place(id, place.key);
        if (!shown) {
            SectionTextItem::Hooks hooks;
            // The id is captured by value because the hooks outlive this call; they also hold this
            // object, which has to be alive whenever one of them runs.
            hooks.write = [this, id](const QString& key, const QString& text) { write(id, key, text); };
            hooks.done = [this, id](const QString& key) { done(id, key); };
            hooks.writeUp = [this, id](const QString& key) { model_.writeUps().startWriteUp(scene_.board(), id, key); };
            shown = new SectionTextItem(place.key, std::move(hooks), item, !place.panel);
        }
        // A panel never counts as active, even if the active box carries its key; a box can be
        // active without being typed in.
        const bool isActive = !place.panel && active && active->section == id && active->key == place.key;
        // show may create an editor, so the one from before is kept to tell a new editor from one
        // already in use, whose caret must stay put.
        const SectionTextEditor* before = shown->editor();
        shown->show({place, scene_.look(), readOnly, isActive, isActive && active->typing});
        // A box just made active for typing takes the keyboard where it was clicked.
        if (shown->editor() && shown->editor() != before && !place.panel) {
            shown->editor()->takeKeyboard(pendingClick_);
            pendingClick_.reset();
        }
    }
}

SectionTextItem* SectionWriting::place(const QUuid& section, const QString& key) const {
    SectionItem* item = scene_.sectionItem(section);
    if (!item) return nullptr;
    for (SectionTextItem* place : placesOf(*item))
        if (place->key() == key) return place;
    return nullptr;
}

SectionTextItem* SectionWriting::placeAt(QPointF scenePoint) const {
    for (QGraphicsItem* item : scene_.items(scenePoint))
        if (auto* place = dynamic_cast<SectionTextItem*>(item); place && place->sceneFrame().contains(scenePoint))
            return place;
    return nullptr;
}

bool SectionWriting::press(SectionTextItem& target, QPointF scenePoint) {
    const QUuid section = sectionOf(target);
    if (section.isNull() || target.shown().readOnly) return false;
    const std::optional<ActiveBox>& active = model_.activeBox();
    const bool typingHere = active && active->section == section && active->key == target.key() && active->typing;
    if (!target.shown().place.panel && !typingHere) {
        // A click on a box that is not typed in starts typing in it.
        pendingClick_ = scenePoint;
        // pendingClick_ is set before these calls, since the follow that answers the new active
        // box is what reads it.
        model_.setSelection(std::nullopt);
        model_.setEditing(std::nullopt);
        model_.setMarked({});
        model_.setActiveBox(ActiveBox{section, target.key(), true});
        return false;
    }
    if (target.shown().place.panel) {
        // Writing in a panel lets go of every other pick.
        if (model_.selection()) model_.setSelection(std::nullopt);
        if (model_.editing()) model_.setEditing(std::nullopt);
        if (!model_.marked().empty()) model_.setMarked({});
        if (model_.activeBox()) model_.setActiveBox(std::nullopt);
        if (model_.pickedSection()) model_.setPickedSection(std::nullopt);
    }
    SectionTextItem* shown = place(section, target.key());
    if (!shown || !shown->editor()) return false;
    if (onEditor(*shown, scenePoint)) return true;
    // The press fell in the place but beside its editor, so the editor gets the keyboard with no
    // point for the caret, and the press itself is not passed on.
    shown->editor()->takeKeyboard(std::nullopt);
    return false;
}

void SectionWriting::pressElsewhere(QPointF scenePoint) {
    auto* editor = dynamic_cast<SectionTextEditor*>(scene_.focusItem());
    if (editor && !editor->contains(editor->mapFromScene(scenePoint))) editor->clearFocus();
}

// Words never run on out of sight: a panel's section, or a box, grows to them
// in the same change, so one Undo takes both back.
void SectionWriting::write(const QUuid& section, const QString& key, const QString& text) {
    const SectionTextItem* shown = place(section, key);
    const bool box = shown && !shown->shown().place.panel;
    // Measured before the change, from the editor that already holds the new words. With no shown
    // place, box is false, but needs is then empty too, so grow isn't called with the wrong kind.
    const std::optional<double> needs = wordsNeed(section, key);
    model_.update(scene_.board(), [&](Board& board) {
        const auto found = std::find_if(board.sections.begin(), board.sections.end(),
                                        [&](const BoardSection& s) { return s.id == section; });
        if (found == board.sections.end()) return;
        found->text[key] = text;
        if (needs) SectionWordsRoom::grow(board, section, key, !box, *needs);
    });
}

std::optional<double> SectionWriting::wordsNeed(const QUuid& section, const QString& key) const {
    const SectionTextItem* shown = place(section, key);
    const SectionItem* item = scene_.sectionItem(section);
    if (!shown || !item || !shown->editor()) return std::nullopt;
    const SectionTextEditor& editor = *shown->editor();
    // The end of the words is taken in scene coordinates, so whatever lies above the editor
    // counts. An editor at y 130 with 80 of text ends at 210: a panel whose section starts at 100
    // needs 110, a box starting at 126 needs 84, each plus the padding.
    const double bottom = editor.mapToScene(QPointF(0, editor.document()->size().height())).y();
    const double top = shown->shown().place.panel ? item->frame().top() : shown->sceneFrame().top();
    return bottom - top + SectionPlaces::kPadding;
}

void SectionWriting::done(const QUuid& section, const QString& key) {
    const std::optional<ActiveBox>& active = model_.activeBox();
    // A box ends its typing by ceasing to be the active one; a place that isn't active, as with a
    // panel, just loses the focus.
    if (active && active->section == section && active->key == key) return model_.setActiveBox(std::nullopt);
    if (SectionTextItem* shown = place(section, key); shown && shown->editor()) shown->editor()->clearFocus();
}

}  // namespace wendle
