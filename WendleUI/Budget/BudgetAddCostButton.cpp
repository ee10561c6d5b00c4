/*
 * Puts an invisible, focusable item over a row: place() sets its bounds, focus makes it paint a
 * ring there, and an accepted key calls the callback given at construction.
 */
#include "WendleUI/Budget/BudgetAddCostButton.h"

#include "WendleUI/Budget/BudgetLook.h"
#include "WendleUI/Budget/BudgetWords.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace wendle {

BudgetAddCostButton::BudgetAddCostButton(std::function<void()> add, QGraphicsItem* parent)
    : QGraphicsItem(parent), add_(std::move(add)) {
    setFlag(ItemIsFocusable);
    setAcceptedMouseButtons(Qt::NoButton);  // the block takes the row's clicks
    setToolTip(BudgetWords::addACostHelp());
}

void BudgetAddCostButton::place(const QRectF& row) {
    if (row == row_) return;
    // Must come before row_ changes: boundingRect() returns row_, and the scene has to learn that
    // the old bounds are ending.
    prepareGeometryChange();
    row_ = row;
}

void BudgetAddCostButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (hasFocus()) BudgetLook::paintFocusRing(*painter, row_);
}

void BudgetAddCostButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QGraphicsItem::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key adds one cost only; its repeats are still accepted above, so they travel no
    // further.
    if (!event->isAutoRepeat() && add_) add_();
}

void BudgetAddCostButton::focusInEvent(QFocusEvent* event) {
    QGraphicsItem::focusInEvent(event);
    update();
}

void BudgetAddCostButton::focusOutEvent(QFocusEvent* event) {
    QGraphicsItem::focusOutEvent(event);
    update();
}

}  // namespace wendle
