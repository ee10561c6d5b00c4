// Free cards under the pointer's drag: moved alone with snapping and guides,
// moved with the marked things, copied with Alt or Shift, pulled out of a
// column or dropped into one, and sized by the picked card's corner handle.
// The board is written once, when the drag ends.
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/LineItem.h"

#include <QMouseEvent>

namespace wendle {

namespace {

// Alt copies; Shift too, since many desktops keep Alt+drag for moving windows.
bool copies(Qt::KeyboardModifiers modifiers) { return modifiers & (Qt::AltModifier | Qt::ShiftModifier); }

}  // namespace

// Only prepares the drag; nothing moves until `dragCard` follows the pointer. With `holdClick`,
// the press's Shift state and window position are kept so that `releaseCard` can still run the
// click if no drag came of it.
void BoardCanvas::startCardDrag(const FreeCard& card, QMouseEvent* event, bool holdClick) {
    const WendleModel::BoardHandle board = model_.boardHandle(this->board());
    if (!board) return;
    // The mode is fixed at the press: a card that moves with the marked things carries them all,
    // any other goes alone.
    const CardDrag::Mode mode = model_.picking().movesWithMarked(card.id) ? CardDrag::Mode::group : CardDrag::Mode::single;
    cardDrag_.emplace(*board, card.id, scene_->heights(), mode, boardPoint(event->position()));
    heldClick_.reset();
    if (holdClick)
        heldClick_ = std::pair(bool(event->modifiers() & Qt::ShiftModifier), window()->mapFromGlobal(event->globalPosition()));
}

bool BoardCanvas::pressCardHandle(QMouseEvent* event) {
    const std::optional<QUuid>& picked = model_.selection();
    // Only the picked card can be sized, so a press on another card's corner falls through to the
    // other handlers.
    CardItem* item = picked ? scene_->cardItem(*picked) : nullptr;
    if (!item || !item->onHandle(mapToScene(event->position().toPoint()))) return false;
    sizing_.emplace(item->card(), item->laidOutHeight(), boardPoint(event->position()));
    event->accept();
    return true;
}

void BoardCanvas::hoverHandle(QMouseEvent* event) {
    // While panning, with Space held or in line mode, the cursor is left as it is.
    if (panStart_ || spaceHeld_ || model_.lines().lineMode()) return;
    const std::optional<QUuid>& picked = model_.selection();
    const CardItem* item = picked ? scene_->cardItem(*picked) : nullptr;
    if (item && item->onHandle(mapToScene(event->position().toPoint())))
        viewport()->setCursor(CardSizing::tall(item->card().kind) ? Qt::CrossCursor : Qt::SizeHorCursor);
    else
        updateCursor();
}

// Takes every move while a sizing or a card drag is pending, even one that changes nothing, so no
// other handler acts on it.
bool BoardCanvas::dragCard(QMouseEvent* event) {
    if (sizeCard(event)) return true;
    if (!cardDrag_) return false;
    const bool off = event->modifiers() & Qt::ControlModifier;
    // Ctrl turns snapping off by passing no reach at all; otherwise the reach depends on the zoom.
    const std::optional<double> reach = off ? std::nullopt : std::optional(SectionSnap::reach(model_.zoom()));
    // Read before `follow`, which may start the drag: the steps below guarded by it must run once,
    // on the move that starts it.
    const bool wasStarted = cardDrag_->started();
    if (!cardDrag_->follow(boardPoint(event->position()), reach)) return true;
    // From here on it is a drag, so the click kept from the press must not run at the release.
    heldClick_.reset();
    const QUuid card = cardDrag_->card();
    if (!wasStarted && cardDrag_->mode() == CardDrag::Mode::single && !cardDrag_->inColumn() &&
        model_.selection() != card) {
        // A card dragged before it was picked becomes the only thing picked, and typing in any
        // other card ends. A card being pulled out of a column skips this.
        model_.setMarked({});
        model_.setSelection(card);
        if (model_.editing() != card) model_.setEditing(std::nullopt);
    }
    if (!wasStarted && cardDrag_->mode() == CardDrag::Mode::group) liftGroup();
    // The same test as in `endCardMove`, so the cursor shows what letting go would do. A card out
    // of a column is moved, never copied.
    const bool copy = copies(event->modifiers()) && !cardDrag_->inColumn();
    viewport()->setCursor(copy ? Qt::DragCopyCursor : Qt::DragMoveCursor);
    scene_->dragState().setGuides(cardDrag_->guides());
    // A group follows the pointer's raw distance, a single card the snapped one; `endCardMove`
    // picks between them the same way, so things land where they were shown.
    const Point offset = cardDrag_->mode() == CardDrag::Mode::group ? cardDrag_->raw() : cardDrag_->offset();
    liftCards(*cardDrag_, offset);
    return true;
}

// Shows the dragged things shifted by `offset` without touching the board; no offset puts them
// back down.
void BoardCanvas::liftCards(const CardDrag& drag, std::optional<Point> offset) {
    const std::optional<QPointF> shift = offset ? std::optional(QPointF(offset->x, offset->y)) : std::nullopt;
    if (drag.mode() == CardDrag::Mode::group) return carryGroup(offset);
    if (CardItem* item = scene_->cardItem(drag.card())) {
        item->setLift(shift);
        DragLift::apply(*item, DragLift::lifted(false, shift.has_value(), {}));
        // The fields of a card being typed in go with it.
        if (model_.editing() == drag.card()) scene_->placeEditors();
    }
}

bool BoardCanvas::releaseCard(QMouseEvent* event) {
    if (releaseSizing(event)) return true;
    if (!cardDrag_ || event->button() != Qt::LeftButton) return false;
    // One last step at the release point, so the result has the final position. It may also start
    // the drag and clear `heldClick_`, which is why that is read only afterwards.
    dragCard(event);
    const CardDrag drag = *cardDrag_;
    const std::optional<std::pair<bool, QPointF>> held = heldClick_;
    // The members are cleared and the lift taken off before anything is written, so `endCardMove`
    // and the held click work from the copies with no drag pending.
    cardDrag_.reset();
    heldClick_.reset();
    scene_->dragState().setGuides({});
    liftCards(drag, std::nullopt);
    updateCursor();
    event->accept();
    if (drag.started()) {
        endCardMove(drag, event->modifiers());
    } else if (held) {
        if (CardItem* item = scene_->cardItem(drag.card())) actions_.click(item->card(), held->first, held->second);
    }
    return true;
}

// Tries the outcomes in order, and the first that applies ends the drop: a copy, a group's move, a
// picture onto a shot tile, a picture into a picture section, then a plain move, into a column if
// one is under the pointer.
void BoardCanvas::endCardMove(const CardDrag& drag, Qt::KeyboardModifiers modifiers) {
    const QUuid boardId = board();
    const Point raw = drag.raw(), offset = drag.offset(), at = drag.at();
    const bool group = drag.mode() == CardDrag::Mode::group;
    if (copies(modifiers) && !drag.inColumn()) {
        model_.clearLastRecord();
        if (!group) {
            // `duplicateCards` is given a distance but no card, so the dragged card is first made
            // the sole selection.
            model_.setMarked({});
            model_.setSelection(drag.card());
        }
        const Point by = group ? raw : offset;
        model_.clipboard().duplicateCards(boardId, by.x, by.y);
        return;
    }
    if (group) return model_.picking().dropGroup(boardId, raw.x, raw.y, at);
    // The card is looked up in the board as it stands now, not as it was at the press; if the
    // board or the card is gone, nothing is written.
    const WendleModel::BoardHandle board = model_.boardHandle(boardId);
    if (!board) return;
    const auto found = std::find_if(board->free.begin(), board->free.end(), [&](const FreeCard& c) { return c.id == drag.card(); });
    if (found == board->free.end()) return;
    const FreeCard card = *found;
    // A picture let go over a shot tile frames that shot and stays where it was.
    if (model_.shots().cardToShot(card.id, at, boardId)) return;
    // A picture let go over a picture section joins it.
    if (card.kind == FreeKind::image && card.media)
        if (const std::optional<QUuid> section = GroupSteps::sectionAt(*board, at))
            return model_.pictures().cardToSection(card.id, *section, boardId);
    // A column is never put into another column; for it, and for a drop outside any column, this
    // stays empty.
    const std::optional<QUuid> column =
        card.kind == FreeKind::column ? std::nullopt
                                      : FreeLayout::cardAt(at, board->free, scene_->heights(), card.id, std::set{FreeKind::column});
    // Out of a column, the card lands with its top-left corner 40 left of and 20 above the pointer.
    const Point to = card.parent ? Point{at.x - 40, at.y - 20} : Point{card.x + offset.x, card.y + offset.y};
    // A free card at (100, 50) dragged by (30, -10) goes to (130, 40). One pulled from a column
    // with the pointer at (500, 300) goes to (460, 280), whatever its old place.
    model_.cards().moveCard(card.id, to, column, boardId);
}

// Abandons whatever gesture is under way without writing to the board: each live position, size or
// line end is taken off its item, which then shows what the board holds.
void BoardCanvas::letGoOfCardDrag() {
    if (!cardDrag_ && !groupFrom_ && !sizing_ && !lineEnd_ && !pressAt_) return;
    if (cardDrag_) {
        const CardDrag drag = *cardDrag_;
        cardDrag_.reset();
        heldClick_.reset();
        scene_->dragState().setGuides({});
        liftCards(drag, std::nullopt);
    }
    if (groupFrom_) {
        groupFrom_.reset();
        carryGroup(std::nullopt);
    }
    if (sizing_) {
        // The item is found through `sizing_`, so its live size has to go before `sizing_` is
        // reset.
        if (CardItem* item = scene_->cardItem(sizing_->card())) item->setLiveSize(std::nullopt);
        sizing_.reset();
        scene_->dragState().setResize(std::nullopt);
    }
    if (lineEnd_) {
        if (LineItem* item = scene_->lineItem(lineEnd_->line)) item->setEndDrag(std::nullopt);
        lineEnd_.reset();
    }
    pressAt_.reset();
    if (marquee_) {
        marquee_.reset();
        scene_->setMarquee(std::nullopt, model_.zoom());
    }
    // Comes last, when no gesture is left to influence the cursor.
    updateCursor();
}

// Returns true for as long as a sizing is pending, whether or not the size changed, which keeps
// `dragCard` from going on to a card drag.
bool BoardCanvas::sizeCard(QMouseEvent* event) {
    if (!sizing_) return false;
    if (sizing_->follow(boardPoint(event->position()))) {
        if (CardItem* item = scene_->cardItem(sizing_->card())) item->setLiveSize(sizing_->live());
        // The lines of the card follow its live size from the drag state.
        if (const auto& live = sizing_->live()) scene_->dragState().setResize(CardResize{sizing_->card(), live->first, live->second});
    }
    return true;
}

bool BoardCanvas::releaseSizing(QMouseEvent* event) {
    if (!sizing_ || event->button() != Qt::LeftButton) return false;
    // Takes in the release point before the sizing is copied and cleared.
    sizeCard(event);
    const CardSizing sizing = *sizing_;
    sizing_.reset();
    if (CardItem* item = scene_->cardItem(sizing.card())) item->setLiveSize(std::nullopt);
    event->accept();
    // Without a live size there is nothing to store, and the press on the handle leaves the board
    // untouched.
    if (const auto& size = sizing.live()) {
        model_.clearLastRecord();
        model_.cards().updateCard(sizing.card(), board(), [&](FreeCard& card) {
            card.width = size->first;
            // The height is stored only when the sizing produced one; otherwise the card keeps the
            // height setting it had.
            if (size->second) card.height = size->second;
        });
    }
    // Cleared only after the write: the card's lines follow this size, and dropping it sooner
    // would send them back to the old one until the board had the new.
    scene_->dragState().setResize(std::nullopt);
    return true;
}

}  // namespace wendle
