/*
 * Presents one item of the board canvas, known by its id, through Qt's accessibility interface. No
 * item pointer is kept: the methods that need the item look the id up in the scene again on each
 * call, so an item that has left the scene turns the object invalid instead of leaving it
 * dangling. Names, places and states are read from that item, while a press goes the other way,
 * into the model or the shot grids. The canvas is held weakly and is checked before use.
 */
#include "WendleUI/Canvas/CanvasItemAccessible.h"

#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"

#include <QAccessible>

namespace wendle {

CanvasItemAccessible::CanvasItemAccessible(BoardCanvas* canvas, const QUuid& id) : canvas_(canvas), id_(id) {}

// Null when the canvas is gone or nothing in the scene has the id. Cards are asked first, then
// sections, then the shot grids.
QGraphicsItem* CanvasItemAccessible::item() const {
    if (!canvas_) return nullptr;
    BoardScene& scene = canvas_->boardScene();
    if (CardItem* card = scene.cardItem(id_)) return card;
    if (SectionItem* section = scene.sectionItem(id_)) return section;
    return scene.shotGrids().itemFor(id_);
}

bool CanvasItemAccessible::isValid() const { return item() != nullptr; }

QWindow* CanvasItemAccessible::window() const {
    // A widget's top-level window has no handle until its native window exists, so this can be
    // null even with a live canvas.
    return canvas_ && canvas_->window() ? canvas_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CanvasItemAccessible::parent() const {
    return canvas_ ? QAccessible::queryAccessibleInterface(canvas_.data()) : nullptr;
}

QString CanvasItemAccessible::text(QAccessible::Text t) const {
    // Only the name is answered; a request for a description, value or help text comes back empty.
    if (t != QAccessible::Name || !canvas_) return {};
    BoardScene& scene = canvas_->boardScene();
    if (SectionItem* section = scene.sectionItem(id_)) return section->section().title;
    if (CardItem* card = scene.cardItem(id_)) {
        const FreeCard& c = card->card();
        // simplified() trims the ends and collapses inner whitespace, so a title "Plan" without
        // text reads "Plan", and a card holding nothing but blanks falls to the name made from its
        // kind.
        const QString words = (c.title + QLatin1Char(' ') + c.text).simplified();
        return words.isEmpty() ? CanvasWords::untitledCard(QString::fromUtf8(JsonKit::nameOf(freeKindNames, c.kind))) : words;
    }
    return ShotGrids::nameOf(scene.shotGrids().itemFor(id_));
}

QRect CanvasItemAccessible::rect() const {
    QGraphicsItem* shown = item();
    if (!shown) return {};
    // mapFromScene gives viewport coordinates with the view's zoom and scroll applied; the next
    // line turns them into screen coordinates, which Qt expects here.
    const QRect inView = canvas_->mapFromScene(shown->sceneBoundingRect()).boundingRect();
    return QRect(canvas_->viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

QAccessible::Role CanvasItemAccessible::role() const {
    // A shot in a grid is a list item like a card, and so is an id that no longer has an item.
    return canvas_ && canvas_->boardScene().sectionItem(id_) ? QAccessible::Grouping : QAccessible::ListItem;
}

QAccessible::State CanvasItemAccessible::state() const {
    QAccessible::State s;
    if (!canvas_ || !item()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    BoardScene& scene = canvas_->boardScene();
    // The id is tried as a section, a card and a shot in turn; whichever lookup finds it sets the
    // flag, and without a match it stays false.
    if (SectionItem* section = scene.sectionItem(id_)) s.selected = section->picked();
    if (CardItem* card = scene.cardItem(id_)) s.selected = card->picked();
    if (QGraphicsItem* shot = scene.shotGrids().itemFor(id_)) s.selected = ShotGrids::pickedIn(shot);
    // Keyboard focus belongs to the canvas widget, so an item counts as focused when it is picked
    // while the canvas has the focus.
    s.focused = s.selected && canvas_->hasFocus();
    const QRect seen = canvas_->viewport()->rect();
    // Both rectangles are in viewport coordinates, so an item that shows even in part is not
    // offscreen.
    s.offscreen = !seen.intersects(canvas_->mapFromScene(item()->sceneBoundingRect()).boundingRect());
    return s;
}

void* CanvasItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast must come before the conversion to void*: the action interface is the second base,
    // whose address within the object need not be that of `this`.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CanvasItemAccessible::actionNames() const { return {pressAction()}; }

void CanvasItemAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction() || !canvas_ || !item()) return;
    WendleModel& model = canvas_->model();
    // A section is picked through the model's sections and returns here, before the card selection
    // below is touched.
    if (canvas_->boardScene().sectionItem(id_)) {
        model.sections().pickSection(id_);
        return;
    }
    if (canvas_->boardScene().shotGrids().itemFor(id_)) return canvas_->boardScene().shotGrids().press(id_);
    // A pressed card becomes the only pick, as with a plain click, so the marks are emptied.
    model.setMarked({});
    model.setSelection(id_);
}

}  // namespace wendle
