// The free cards under the pointer and the keyboard: the tool pill, the
// buttons on the faces, clicks and double-clicks, and the card's menu (also
// on the Menu key and Shift+F10 for the picked card, line or picture, else the
// marked ones, else a picked section's strip menu, else a picked call-sheet
// row's, else the board's own).
// A card inside a column answers like any other; a press on it that moves
// drags it out of the column.
#include "WendleModel/WendleModel.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/CallSheet/CallSheetItem.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardMenu.h"
#include "WendleUI/Canvas/CardPill.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/LinkCardBody.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace wendle {
namespace {

// Of the marked things `itemOf` finds (cards, lines or pictures), the one
// highest on the board (the leftmost of a row), of those in `sight` (board
// points) when any is: where the Menu key opens their menu.
template <class Item, class Find>
Item* firstMarked(const std::set<QUuid>& marked, const QRectF& sight, Find itemOf) {
    Item* first = nullptr;
    const auto rank = [&sight](Item* item) {
        const QRectF frame = item->sceneBoundingRect();
        return std::tuple(!sight.intersects(frame), frame.top(), frame.left());
    };
    for (const QUuid& id : marked) {
        Item* item = itemOf(id);
        if (item && (!first || rank(item) < rank(first))) first = item;
    }
    return first;
}

}  // namespace

void BoardCanvas::setCardHooks(CardHooks hooks) {
    hooks_ = std::move(hooks);
    scene_->setCanSample(bool(hooks_.sampleColour));
    scene_->setPillTools([this](const FreeCard& card) { return actions_.pillTools(card); });
}

QMenu* BoardCanvas::cardMenu(const QUuid& card, QWidget* parent) {
    CardItem* item = scene_->cardItem(card);
    if (!item) return nullptr;
    // A board away on another computer is only read; a link on it still opens.
    if (model_.isAway(board())) return CardMenu::reading(item->card(), parent);
    return CardMenu::build(actions_, item->card(), scene_->heights(), parent);
}

bool BoardCanvas::openCardMenu(const std::optional<QUuid>& card, QPoint globalPoint) {
    QMenu* menu = card ? cardMenu(*card, this) : nullptr;
    if (!menu) return false;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
    return true;
}

bool BoardCanvas::openBoardMenu(QPoint viewportPoint) {
    if (!boardMenu_ || model_.isAway(board())) return false;
    QMenu* menu = boardMenu_(this);
    if (!menu) return false;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(viewportPoint));
    return true;
}

bool BoardCanvas::takeMenuKey(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier));
    if (!menuKey) return false;
    // Where on the screen a menu opens for a place on the board: there, or
    // for a place scrolled out of sight, on the edge of the canvas nearest it,
    // never out beside the window.
    const QRect port = viewport()->rect();
    const auto onScreen = [this, &port](QPointF scenePoint) {
        const QPoint at = mapFromScene(scenePoint);
        return viewport()->mapToGlobal(QPoint(std::clamp(at.x(), port.left(), port.right()),
                                              std::clamp(at.y(), port.top(), port.bottom())));
    };
    const QRectF sight = mapToScene(port).boundingRect();
    // A card's menu at its top left corner, as a secondary click there opens it.
    const auto openAtCorner = [this, &onScreen](CardItem* item) {
        return openCardMenu(item->card().id, onScreen(item->sceneBoundingRect().topLeft() + QPointF(12, 12)));
    };
    // A line's menu at its drawn middle, a picture's at its top left corner.
    const auto openForLine = [this, &onScreen](LineItem* line) {
        QMenu* menu = lineMenu(line->line().id, this);
        if (!menu) return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(onScreen(line->drawnMiddle()));
        return true;
    };
    const auto openForTile = [this, &onScreen](PictureTile* tile) {
        return openTileMenu(tile->item().id, onScreen(tile->sceneBoundingRect().topLeft() + QPointF(12, 12)));
    };
    if (const std::optional<QUuid>& picked = model_.selection()) {
        if (LineItem* line = scene_->lineItem(*picked)) return openForLine(line);
        if (CardItem* item = scene_->cardItem(*picked)) return openAtCorner(item);
        PictureTile* tile = scene_->pictureTile(*picked);
        return tile && openForTile(tile);
    }
    // Things marked with the band or Shift: the menu a secondary click on one
    // of them opens (a card's with Align and Distribute for them all, a line's
    // styling every marked line, a picture's for the marked pictures), as it
    // does over a picked section around them.
    const std::set<QUuid>& marked = model_.marked();
    if (CardItem* item = firstMarked<CardItem>(marked, sight, [this](const QUuid& id) { return scene_->cardItem(id); }))
        return openAtCorner(item);
    if (LineItem* line = firstMarked<LineItem>(marked, sight, [this](const QUuid& id) { return scene_->lineItem(id); }))
        return openForLine(line);
    if (PictureTile* tile = firstMarked<PictureTile>(marked, sight, [this](const QUuid& id) { return scene_->pictureTile(id); }))
        return openForTile(tile);
    // A picked section: the menu of its title strip, as a secondary click there
    // opens it; a call sheet with every row deleted has no row to pick, and
    // its own menu, which brings them back, opens on the sheet instead.
    if (const std::optional<QUuid>& section = model_.pickedSection())
        if (SectionItem* item = scene_->sectionItem(*section)) {
            if (CallSheetItem* sheet = scene_->callSheets().sheet(*section); sheet && sheet->rows().empty())
                if (QMenu* menu = scene_->callSheets().menu(*section, QString(), this)) {
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    menu->popup(onScreen(sheet->sceneBoundingRect().center()));
                    return true;
                }
            QMenu* menu = sectionMenu(*section, this);
            if (!menu) return false;
            const QPointF strip = item->frame().topLeft() + QPointF(12, SectionItem::kStripRow / 2);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(onScreen(strip));
            return true;
        }
    // A picked call-sheet row: its menu at its label, as a secondary click there opens it.
    if (const std::optional<ActiveBox>& box = model_.activeBox(); box && !box->typing)
        if (CallSheetItem* sheet = scene_->callSheets().sheet(box->section))
            if (const CallSheetLayout::PlacedRow* row = sheet->row(box->key)) {
                QMenu* menu = scene_->callSheets().menu(box->section, box->key, this);
                if (!menu) return false;
                const QPointF label = sheet->mapToScene(row->labelRect().topLeft() + QPointF(12, 12));
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(onScreen(label));
                return true;
            }
    // Nothing picked: the board's own menu, where the pointer last rested
    // when that is in sight, else in the middle of the canvas, where the
    // cards it adds then come too.
    const QPoint at = viewportPoint(model_.viewport().pointer()).toPoint();
    if (viewport()->rect().contains(at)) return openBoardMenu(at);
    const QPoint middle = viewport()->rect().center();
    model_.viewport().setPointer(boardPoint(QPointF(middle)));
    return openBoardMenu(middle);
}

bool BoardCanvas::openKeyboardMenu() {
    // The note being written: the words' own menu, at the caret, as the key opens it there.
    if (RichEditor* note = scene_->notes().editor(); note && note->hasFocus()) return note->openMenuAtCaret();
    if (standsAside(this)) return false;
    QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    return takeKey(&menuKey);
}

bool BoardCanvas::pressCard(QMouseEvent* event, const std::optional<QUuid>& thing) {
    if (model_.isAway(board())) return pressOpenLink(event, thing);
    // A field or note being typed in takes its own clicks.
    if (typingAt(event->position().toPoint())) {
        QGraphicsView::mousePressEvent(event);
        return true;
    }
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    CardPill* pill = scene_->pill();
    if (const auto tool = pill->toolAt(scenePoint)) {
        CardItem* item = pill->card() ? scene_->cardItem(*pill->card()) : nullptr;
        if (!item) return false;
        if (*tool == CardActions::Tool::colour) {
            QMenu* menu = CardMenu::colours(actions_, item->card(), this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(viewport()->mapToGlobal(event->position().toPoint()));
        } else {
            actions_.run(*tool, item->card());
        }
        event->accept();
        return true;
    }
    CardItem* item = thing ? scene_->cardItem(*thing) : nullptr;
    if (!item) return false;
    const FreeCard card = item->card();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (!shift) {
        const QPointF local = item->mapFromScene(scenePoint);
        const auto& pieces = item->face().pieces;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            if (!it->action.isEmpty() && it->rect.contains(local) && actions_.press(card, *it)) {
                event->accept();
                return true;
            }
    }
    // A press on one of several marked cards keeps them for the group's drag;
    // its click (the card alone picked), Shift's toggle and a second click
    // wait for the press to end without a drag.
    const bool group = !shift && model_.picking().movesWithMarked(card.id);
    const bool hold = shift || group || model_.selection() == card.id;
    if (!hold) actions_.click(card, shift, window()->mapFromGlobal(event->globalPosition()));
    startCardDrag(card, event, hold);
    event->accept();
    return true;
}

bool BoardCanvas::pressOpenLink(QMouseEvent* event, const std::optional<QUuid>& thing) {
    CardItem* item = thing ? scene_->cardItem(*thing) : nullptr;
    if (!item) return false;
    const QPointF local = item->mapFromScene(mapToScene(event->position().toPoint()));
    for (const FacePiece& piece : item->face().pieces)
        if (piece.rect.contains(local) && CardActions::openAddress(item->card(), piece)) {
            event->accept();
            return true;
        }
    return false;
}

bool BoardCanvas::typingAt(QPoint viewportPoint) const {
    return dynamic_cast<FieldEditor*>(itemAt(viewportPoint)) || scene_->notes().writingAt(mapToScene(viewportPoint));
}

bool BoardCanvas::doubleClickCard(QMouseEvent* event, const std::optional<QUuid>& thing) {
    if (typingAt(event->position().toPoint())) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return true;
    }
    CardItem* item = thing ? scene_->cardItem(*thing) : nullptr;
    if (!item || model_.isAway(board())) return false;
    actions_.doubleClick(item->card(), window()->mapFromGlobal(event->globalPosition()));
    event->accept();
    return true;
}

std::optional<QPointF> BoardCanvas::cardDrawnAt(const QUuid& card) const {
    if (const CardItem* item = scene_->cardItem(card)) return item->scenePos();
    return std::nullopt;
}

}  // namespace wendle
