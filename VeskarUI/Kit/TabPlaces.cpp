/*
 * Reads and rewrites the Tab order by walking Qt's focus chain, which is a ring.
 */
#include "VeskarUI/Kit/TabPlaces.h"

#include <QWidget>

namespace TabPlaces {

QList<QWidget*> stopsIn(QWidget* w) {
    QList<QWidget*> stops;
    if (!w) return stops;
    // Coming back to `w` ends the walk round the ring.
    for (QWidget* at = w->nextInFocusChain(); at && at != w; at = at->nextInFocusChain()) {
        if (w->isAncestorOf(at) && (at->focusPolicy() & Qt::TabFocus)) stops << at;
    }
    return stops;
}

void place(QWidget* within, const QList<QWidget*>& stops) {
    QWidget* from = nullptr;
    for (QWidget* at = within->previousInFocusChain(); at && at != within && !from; at = at->previousInFocusChain()) {
        if (!within->isAncestorOf(at) && at->focusPolicy() != Qt::NoFocus) from = at;
    }
    for (QWidget* stop : stops) {
        // With no control found before `within`, the first stop stays put and the others follow
        // it.
        if (from) QWidget::setTabOrder(from, stop);
        from = stop;
    }
}

}  // namespace TabPlaces
