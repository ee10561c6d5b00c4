/*
 * Exposes the canvas to assistive programs as a widget whose children stand for the scene's items
 * in reading order. Qt calls the installed factory for a canvas, and later lookups by index or by
 * screen point end in childFor(), which makes one interface per id and keeps it. Children are tied
 * to ids and not to item pointers, so an item can be redrawn as a new object and keep its
 * interface.
 */
#include "WendleUI/Canvas/CanvasAccessible.h"

#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasItemAccessible.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"

namespace wendle {

namespace {

QUuid idOf(QGraphicsItem* item) {
    if (auto* card = dynamic_cast<CardItem*>(item)) return card->card().id;
    if (auto* section = dynamic_cast<SectionItem*>(item)) return section->section().id;
    return ShotGrids::idOf(item);
}

QAccessibleInterface* canvasFactory(const QString& className, QObject* object) {
    // The class name is checked before the cast; null for other objects leaves them to Qt's other
    // factories.
    if (className == QLatin1String("wendle::BoardCanvas") && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<BoardCanvas*>(object));
    return nullptr;
}

}  // namespace

CanvasAccessible::CanvasAccessible(BoardCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::Canvas) {}

CanvasAccessible::~CanvasAccessible() {
    // The interfaces were registered with Qt's cache, which owns them, so they are removed through
    // it by id and not deleted directly.
    for (const QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
}

void CanvasAccessible::install() {
    // A static's initialiser runs once, so further calls don't install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    (void)installed;
}

BoardCanvas* CanvasAccessible::canvas() const { return static_cast<BoardCanvas*>(widget()); }

QAccessibleInterface* CanvasAccessible::childFor(const QUuid& id) const {
    if (id.isNull()) return nullptr;
    const auto known = children_.constFind(id);
    if (known != children_.cend()) return QAccessible::accessibleInterface(*known);
    auto* made = new CanvasItemAccessible(canvas(), id);
    // Registering yields the id kept here; the entry stays until the canvas interface goes, even
    // if the item leaves the board.
    children_.insert(id, QAccessible::registerAccessibleInterface(made));
    return made;
}

int CanvasAccessible::childCount() const { return int(canvas()->boardScene().readingOrder().size()); }

QAccessibleInterface* CanvasAccessible::child(int index) const {
    // The order is asked for anew each time, so an index holds only until the board's reading
    // order changes.
    const std::vector<QGraphicsItem*> order = canvas()->boardScene().readingOrder();
    if (index < 0 || index >= int(order.size())) return nullptr;
    return childFor(idOf(order[std::size_t(index)]));
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const CanvasItemAccessible*>(child);
    if (!item) return -1;
    const std::vector<QGraphicsItem*> order = canvas()->boardScene().readingOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (idOf(order[i]) == item->id()) return int(i);
    return -1;
}

QAccessibleInterface* CanvasAccessible::childAt(int x, int y) const {
    const QPoint inView = canvas()->viewport()->mapFromGlobal(QPoint(x, y));
    // Items without an id are passed over, so a point on a mere part of a card can still reach the
    // card beneath it.
    for (QGraphicsItem* item : canvas()->items(inView))
        if (const QUuid id = idOf(item); !id.isNull()) return childFor(id);
    return nullptr;
}

}  // namespace wendle
