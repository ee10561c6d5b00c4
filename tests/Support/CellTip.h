#pragma once
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

// The tip a view shows when the pointer rests on the middle of a cell, as the
// user sees it (empty when none shows). A tip shown before is hidden first.
inline QString cellTip(QAbstractItemView* view, const QModelIndex& at) {
    QToolTip::hideText();
    const QPoint point = view->visualRect(at).center();
    QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::text();
}
