/*
 * Walks the window's focus chain from the focused control, or from the container when the focus is
 * elsewhere, and focuses the first descendant that qualifies.
 */
#include "WendleUI/Small/FocusWithin.h"

#include <QApplication>
#include <QWidget>

namespace wendle::FocusWithin {

bool step(QWidget& within, bool next) {
    QWidget* const from = QApplication::focusWidget();
    QWidget* at = from && within.isAncestorOf(from) ? from : &within;
    // The window's focus chain is a ring: once round it at most.
    for (QWidget* start = at;;) {
        at = next ? at->nextInFocusChain() : at->previousInFocusChain();
        // The start itself is never tested, so a lone control that already has the focus keeps it
        // and the result is false.
        if (at == start) return false;
        if (within.isAncestorOf(at) && at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus) &&
            !at->focusProxy()) {
            at->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

}  // namespace wendle::FocusWithin
