// Tab and Shift+Tab through the board: each section's title strip (the
// section picked, its menu then on the menu key) followed by its pictures
// (each picked as a click picks it, its menu then on the menu key) and the
// controls the keyboard reaches in it (the shots' tiles, a budget's "Customise", total,
// cost lines and "Add a cost", the text boxes' "Write it up"), the cards in
// reading order (a picked video card's scrub bar after it, then the lines
// starting from it), the lines starting on no card, an empty board's
// hero-video card and the board's name; the keys the tiles take, and Escape
// back to the section.
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetAddCostButton.h"
#include "WendleUI/Budget/BudgetCustomiseButton.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetRowItem.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/CallSheet/CallSheetItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardVideo.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/Canvas/WriteUpButton.h"
#include "WendleUI/ShotGrid/SceneHeadingItem.h"
#include "WendleUI/ShotGrid/ShotGridButton.h"
#include "WendleUI/ShotGrid/ShotGridItem.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"
#include "WendleUI/VideoPlayer/VideoBarItem.h"

#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <map>
#include <set>

namespace wendle {

namespace {

// The "Write it up" buttons of a section's text panel and boxes.
void addWriteUpStops(const SectionItem& section, std::vector<QGraphicsItem*>& stops) {
    std::vector<SectionTextItem*> places;
    for (QGraphicsItem* child : section.childItems())
        if (auto* panel = dynamic_cast<SectionTextItem*>(child)) places.push_back(panel);
    for (SectionTextItem* box : section.boxes()) places.push_back(box);
    for (SectionTextItem* place : places)
        if (WriteUpButton* button = place->writeUpButton(); button && button->isVisible()) stops.push_back(button);
}

// A hero or cover section's boxes that take the keyboard, top to bottom, left to right.
void addHeroBoxStops(const SectionItem& section, std::vector<QGraphicsItem*>& stops) {
    std::vector<QGraphicsItem*> boxes;
    for (QGraphicsItem* child : section.childItems())
        if (auto* box = dynamic_cast<HeroVideoBox*>(child); box && box->isVisible() && !box->shown().readOnly)
            boxes.push_back(box);
    std::stable_sort(boxes.begin(), boxes.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    stops.insert(stops.end(), boxes.begin(), boxes.end());
}

// A picture section's pictures in the section's order, each once.
void addPictureStops(const BoardScene& scene, const SectionItem& section, std::vector<QGraphicsItem*>& stops) {
    std::set<QUuid> seen;
    for (const MediaItem& item : section.section().items)
        if (PictureTile* tile = scene.pictureTile(item.id);
            tile && seen.insert(item.id).second && tile->isVisible() && !tile->look().readOnly)
            stops.push_back(tile);
}

BudgetItem* budgetOf(const SectionItem& section) {
    for (QGraphicsItem* child : section.childItems())
        if (auto* block = dynamic_cast<BudgetItem*>(child)) return block;
    return nullptr;
}

// The stop a focused item stands for: a cell being typed in, its row; a
// video's scrub bar, the card it plays on.
QGraphicsItem* stopOf(QGraphicsItem* focus) {
    if (focus && dynamic_cast<BudgetRowItem*>(focus->parentItem())) return focus->parentItem();
    if (dynamic_cast<VideoBarItem*>(focus))
        for (QGraphicsItem* item = focus->parentItem(); item; item = item->parentItem())
            if (dynamic_cast<CardItem*>(item) || dynamic_cast<HeroVideoBox*>(item)) return item;
    return focus;
}

// The keyboard back on a hero video's tile from its bar: on the tile itself,
// or going forwards, on the tile's "Find frames".
void keyBackToTile(HeroVideoBox& box, bool next) {
    box.setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    box.enterKeyParts(true);
    if (next) box.stepKeyPart(true);
}

// Tab (next) or Shift+Tab within the stop a control stands for; false when
// the keyboard goes on to the board's next stop. A tile's buttons come between
// it and the next stop, and a hero video's bar between the tile and them; a
// video card's bar between the card and the next stop, Shift+Tab from its first
// button being back on the card, still picked.
bool stepWithinStop(QGraphicsItem* control, bool next) {
    if (auto* box = dynamic_cast<HeroVideoBox*>(control)) {
        const HeroVideoBox::KeyPart part = box->keyPart();
        const bool toBar =
            (next && part == HeroVideoBox::KeyPart::tile) || (!next && part == HeroVideoBox::KeyPart::findFrames);
        if (toBar && box->video() && box->video()->keyIntoBar(next)) return true;
        return box->stepKeyPart(next);
    }
    auto* bar = dynamic_cast<VideoBarItem*>(control);
    if (!bar) return false;
    if (bar->stepKeyPart(next)) return true;
    if (auto* box = dynamic_cast<HeroVideoBox*>(stopOf(bar))) {
        keyBackToTile(*box, next);
        return true;
    }
    if (next) return false;
    bar->clearFocus();
    return true;
}

// The keyboard comes into the scrub bar of a video card; false for other cards.
bool keyIntoVideo(const QGraphicsItem* stop, bool next) {
    const auto* card = dynamic_cast<const CardItem*>(stop);
    PlayingVideoItem* video = card ? CardVideo::of(*card) : nullptr;
    return video && video->keyIntoBar(next);
}

// The board's lines in its order, by the card each starts from among those in
// `order`; those starting on no card there under none.
std::map<std::optional<QUuid>, std::vector<QGraphicsItem*>> linesByStart(const BoardScene& scene,
                                                                         const std::vector<QGraphicsItem*>& order) {
    std::map<std::optional<QUuid>, std::vector<QGraphicsItem*>> byStart;
    const std::shared_ptr<const Board> board = scene.shownBoard();
    if (!board) return byStart;
    std::set<QUuid> cards;
    for (QGraphicsItem* item : order)
        if (const auto* card = dynamic_cast<const CardItem*>(item)) cards.insert(card->card().id);
    for (const Line& line : board->lines)
        if (LineItem* item = scene.lineItem(line.id); item && item->isVisible())
            byStart[line.from && cards.count(*line.from) ? line.from : std::nullopt].push_back(item);
    return byStart;
}

SectionItem* sectionHolding(QGraphicsItem* item) {
    for (; item; item = item->parentItem())
        if (auto* section = dynamic_cast<SectionItem*>(item)) return section;
    return nullptr;
}

}  // namespace

// A budget line has the keyboard itself only in its receipt cell.
bool BoardCanvas::takesItsOwnPress(const QGraphicsItem* item) {
    return dynamic_cast<const BudgetCustomiseButton*>(item) || dynamic_cast<const WriteUpButton*>(item) ||
           dynamic_cast<const BudgetAddCostButton*>(item) || dynamic_cast<const BudgetRowItem*>(item) ||
           dynamic_cast<const HeroHintItem*>(item);
}

bool BoardCanvas::isControl(QGraphicsItem* item) const {
    if (!item) return false;
    if (takesItsOwnPress(item) || dynamic_cast<ShotTileItem*>(item) || dynamic_cast<ShotGridButton*>(item)) return true;
    if (dynamic_cast<CallSheetItem*>(item) || dynamic_cast<HeroVideoBox*>(item) || dynamic_cast<VideoBarItem*>(item))
        return true;
    if (dynamic_cast<BudgetRowItem*>(item->parentItem())) return true;
    return dynamic_cast<MoneyFieldItem*>(item) && dynamic_cast<BudgetItem*>(item->parentItem());
}

// A section stands for its title strip: Tab picks it there, as a click does.
// On a board away nothing can be done with a picked section, so there it is
// only the place Tab goes on from.
std::vector<QGraphicsItem*> BoardCanvas::tabStops() const {
    std::vector<QGraphicsItem*> stops;
    const bool editable = !model_.isAway(board());
    // A shots section's add row comes after its scenes' headings and tiles.
    std::vector<QGraphicsItem*> addRow;
    const auto endGrid = [&] {
        if (editable) stops.insert(stops.end(), addRow.begin(), addRow.end());
        addRow.clear();
    };
    const std::vector<QGraphicsItem*> order = scene_->readingOrder();
    // A line is picked as a click picks it, so not on a board away.
    std::map<std::optional<QUuid>, std::vector<QGraphicsItem*>> lines;
    if (editable) lines = linesByStart(*scene_, order);
    const auto addLines = [&](const std::optional<QUuid>& start) {
        if (const auto from = lines.find(start); from != lines.end())
            stops.insert(stops.end(), from->second.begin(), from->second.end());
    };
    for (QGraphicsItem* item : order) {
        if (auto* card = dynamic_cast<CardItem*>(item)) {
            endGrid();
            stops.push_back(item);
            addLines(card->card().id);
        } else if (auto* tile = dynamic_cast<ShotTileItem*>(item)) {
            if (editable && !tile->shown().readOnly && tile->isVisible()) stops.push_back(tile);
        } else if (auto* heading = dynamic_cast<SceneHeadingItem*>(item)) {
            if (editable) {
                const std::vector<QGraphicsItem*> inHeading = heading->keyStops();
                stops.insert(stops.end(), inHeading.begin(), inHeading.end());
            }
        } else if (auto* section = dynamic_cast<SectionItem*>(item)) {
            endGrid();
            stops.push_back(section);
            if (editable) addPictureStops(*scene_, *section, stops);
            if (ShotGridItem* grid = scene_->shotGrids().grid(section->section().id)) addRow = grid->keyStops();
            if (BudgetItem* block = budgetOf(*section)) {
                const std::vector<QGraphicsItem*> inBlock = block->tabStops();
                stops.insert(stops.end(), inBlock.begin(), inBlock.end());
            }
            addWriteUpStops(*section, stops);
            if (editable) addHeroBoxStops(*section, stops);
            // A call sheet stands for its rows.
            if (CallSheetItem* sheet = scene_->callSheets().sheet(section->section().id);
                editable && sheet && sheet->isVisible() && !sheet->shown().facts.readOnly && !sheet->rows().empty())
                stops.push_back(sheet);
        }
    }
    endGrid();
    addLines(std::nullopt);
    // The hero-video card, shown on an empty board only.
    if (HeroHintItem* hint = scene_->heroHint(); hint->isVisible() && editable) stops.push_back(hint);
    // The board's name, typed in like any field; last, so Tab meets the
    // board's things first.
    if (editable) stops.push_back(scene_->titleItem());
    return stops;
}

// Past the last stop (or before the first) the keyboard leaves the canvas.
bool BoardCanvas::focusNextPrevChild(bool next) {
    BoardTitleItem* title = scene_->titleItem();
    const bool fromTitle = title->typing();
    if (fromTitle) title->clearFocus();
    const std::vector<QGraphicsItem*> stops = tabStops();
    QGraphicsItem* control = isControl(scene_->focusItem()) ? scene_->focusItem() : nullptr;
    // Shift+Tab from a line's receipt cell goes back to its last cell typed in.
    if (auto* row = dynamic_cast<BudgetRowItem*>(control); row && !next && row->receiptHasKeys()) {
        const std::vector<QString> columns = row->typedColumns();
        if (columns.size() > 1) {
            row->typeInto(columns[columns.size() - 2]);
            return true;
        }
    }
    const auto isCurrent = [&](QGraphicsItem* stop) {
        if (fromTitle) return stop == title;
        if (control) return stop == stopOf(control);
        if (const auto* sheet = dynamic_cast<CallSheetItem*>(stop))
            return model_.activeBox() && model_.activeBox()->section == sheet->shown().facts.section.id;
        if (const auto* card = dynamic_cast<CardItem*>(stop))
            return model_.selection() && card->card().id == *model_.selection();
        if (const auto* line = dynamic_cast<LineItem*>(stop))
            return model_.selection() && line->line().id == *model_.selection();
        if (const auto* tile = dynamic_cast<PictureTile*>(stop))
            return model_.selection() && tile->item().id == *model_.selection();
        const auto* section = dynamic_cast<SectionItem*>(stop);
        return section && !model_.selection() && model_.pickedSection() == section->section().id;
    };
    if (stepWithinStop(control, next)) {
        bringIntoSight(stopOf(control)->sceneBoundingRect());
        return true;
    }
    const bool editable = !model_.isAway(board());
    const auto isStop = [editable](QGraphicsItem* stop) { return editable || !dynamic_cast<SectionItem*>(stop); };
    const auto at = std::find_if(stops.begin(), stops.end(), isCurrent);
    if (!control && next && at != stops.end() && keyIntoVideo(*at, true)) return true;
    auto* fromSheet = at == stops.end() ? nullptr : dynamic_cast<CallSheetItem*>(*at);
    if (fromSheet && tabWithinCallSheet(*fromSheet, next)) return true;
    QGraphicsItem* to = nullptr;
    if (at == stops.end()) {
        if (hasFocus()) {
            if (next) {
                if (const auto first = std::find_if(stops.begin(), stops.end(), isStop); first != stops.end()) to = *first;
            } else if (const auto last = std::find_if(stops.rbegin(), stops.rend(), isStop); last != stops.rend()) {
                to = *last;
            }
        }
    } else if (next) {
        if (const auto after = std::find_if(at + 1, stops.end(), isStop); after != stops.end()) to = *after;
    } else {
        const auto before = std::find_if(std::make_reverse_iterator(at), stops.rend(), isStop);
        if (before != stops.rend()) to = *before;
    }
    if (control && (!to || stopOf(control) != to)) control->clearFocus();
    // A row or tile Tab picked is let go as the keyboard moves on.
    if (fromSheet || dynamic_cast<HeroVideoBox*>(control)) model_.setActiveBox(std::nullopt);
    if (!to) {
        model_.setSelection(std::nullopt);
        return QWidget::focusNextPrevChild(next);
    }
    tabOnto(*to, next);
    return true;
}

// The keyboard onto a stop: a card, line or section picked, a row or cell typed in,
// a control given the keyboard; brought into sight.
void BoardCanvas::tabOnto(QGraphicsItem& to, bool next) {
    model_.setMarked({});
    model_.setPickedSection(std::nullopt);
    if (auto* card = dynamic_cast<CardItem*>(&to)) {
        model_.setSelection(card->card().id);
        // Coming back, onto the video's last button.
        if (!next) keyIntoVideo(card, false);
    } else if (auto* line = dynamic_cast<LineItem*>(&to)) {
        model_.setSelection(line->line().id);
        // Its middle, where its menu opens; a long line need not be whole in sight.
        bringIntoSight(QRectF(line->mapToScene(line->drawnMiddle()), QSizeF(1, 1)));
        return;
    } else if (auto* tile = dynamic_cast<PictureTile*>(&to)) {
        // Picked as a click picks it: any other focus let go of.
        model_.setEditing(std::nullopt);
        model_.setActiveBox(std::nullopt);
        model_.setSelection(tile->item().id);
    } else if (auto* sheet = dynamic_cast<CallSheetItem*>(&to)) {
        tabToRow(*sheet, next ? 0 : sheet->rows().size() - 1, next);
    } else if (auto* section = dynamic_cast<SectionItem*>(&to)) {
        model_.sections().pickSection(section->section().id);
        const QRectF frame = section->frame();
        bringIntoSight(QRectF(frame.topLeft(), QSizeF(frame.width(), SectionItem::kStripRow)));
        return;
    } else if (auto* row = dynamic_cast<BudgetRowItem*>(&to)) {
        model_.setSelection(std::nullopt);
        const std::vector<QString> columns = row->typedColumns();
        row->typeInto(next ? columns.front() : columns.back());
    } else {
        model_.setSelection(std::nullopt);
        if (auto* box = dynamic_cast<HeroVideoBox*>(&to); box && box->isTile())
            if (SectionItem* section = sectionHolding(box))
                model_.setActiveBox(ActiveBox{section->section().id, box->shown().key, false});
        to.setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (auto* box = dynamic_cast<HeroVideoBox*>(&to)) box->enterKeyParts(next);
    }
    if (!dynamic_cast<CallSheetItem*>(&to)) bringIntoSight(to.sceneBoundingRect());
}

void BoardCanvas::bringIntoSight(const QRectF& place) {
    const QRectF seen = mapToScene(viewport()->rect()).boundingRect();
    if (!seen.contains(place)) model_.setCamera({place.center().x(), place.center().y()});
}

// A shot's tile reached with Tab: Return or Space picks the shot (Delete then
// takes it away) and Return again types in its description; the menu key
// opens the menu of its picture.
bool BoardCanvas::takeControlKey(QKeyEvent* event) {
    if (!hasFocus()) return false;
    // A video's bar plays and finds a moment also on a board away.
    if (auto* bar = dynamic_cast<VideoBarItem*>(scene_->focusItem())) return bar->takeKey(*event);
    if (model_.isAway(board())) return false;
    if (auto* button = dynamic_cast<ShotGridButton*>(scene_->focusItem())) return takeGridButtonKey(*button, event);
    if (auto* sheet = dynamic_cast<CallSheetItem*>(scene_->focusItem())) return typeInPickedRow(*sheet, event);
    // A row picked by a click on its label: the canvas has the keyboard, not the sheet.
    if (const std::optional<ActiveBox>& active = model_.activeBox();
        active && !scene_->focusItem() && model_.tab() == WendleModel::BoardTab::board)
        if (CallSheetItem* sheet = scene_->callSheets().sheet(active->section); sheet && !sheet->shown().facts.readOnly)
            return typeInPickedRow(*sheet, event);
    if (auto* box = dynamic_cast<HeroVideoBox*>(scene_->focusItem())) return pressHeroBoxKey(*box, event);
    auto* tile = dynamic_cast<ShotTileItem*>(scene_->focusItem());
    if (!tile) return false;
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier));
    if (menuKey) {
        hookShotGrids();
        // The picture's menu: its Change, crop and remove have no other keys;
        // the shot itself is picked with Return and goes with Delete.
        const QPointF at = tile->mapToScene(tile->pictureArea().center());
        QMenu* menu = scene_->shotGrids().menuAt(at, this);
        if (!menu) return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(mapFromScene(at)));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
    if (event->isAutoRepeat()) return true;
    // Return on a picked shot types in its description, as Return on a picked card does.
    const bool typeIn = key != Qt::Key_Space && tile->shown().picked;
    if (typeIn) scene_->shotGrids().typeDescription(tile->shown().shot.id);
    else scene_->shotGrids().press(tile->shown().shot.id);
    return true;
}

// A button of a shot grid reached with Tab: Return or Space presses it as a
// click in its middle would (a scene's title is then typed in), the menu key
// opens what a secondary click there would (a scene's heading: its removal).
bool BoardCanvas::takeGridButtonKey(ShotGridButton& button, QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    hookShotGrids();
    const QPointF at = button.pressPoint();
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier))) {
        QMenu* menu = scene_->shotGrids().menuAt(at, this);
        if (!menu) return true;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(mapFromScene(at)));
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
    if (!event->isAutoRepeat()) scene_->shotGrids().press(at);
    return true;
}

bool BoardCanvas::leaveControl() {
    QGraphicsItem* control = hasFocus() ? scene_->focusItem() : nullptr;
    if (!isControl(control)) return false;
    // From a video's bar, back to its card, still picked, or to its hero tile.
    if (dynamic_cast<VideoBarItem*>(control)) {
        if (auto* box = dynamic_cast<HeroVideoBox*>(stopOf(control))) keyBackToTile(*box, false);
        else control->clearFocus();
        return true;
    }
    SectionItem* section = sectionHolding(control);
    control->clearFocus();
    escape();
    if (section) model_.setPickedSection(section->section().id);
    return true;
}

}  // namespace wendle
