#include "VeskarUI/Kit/RowMenuTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

void RowMenuTree::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A keyboard's request reaches the view itself, at the current row's
    // place in the viewport read as a place in the view, a header's height
    // too high: the row is placed here. The mouse's reaches the viewport, at
    // the pointer.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openCurrentRowMenu();
        return;
    }
    popUp(indexAt(event->pos()), event->globalPos());
}

void RowMenuTree::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!menuKey) {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
    // Where the desktop turns the Menu key into a menu request of its own, that
    // request has already opened the menu.
    if (!QApplication::activePopupWidget()) openCurrentRowMenu();
}

void RowMenuTree::openCurrentRowMenu() {
    const QModelIndex at = currentIndex();
    if (at.isValid()) scrollTo(at);
    const QRect row = visualRect(at);
    popUp(at, viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0)));
}

void RowMenuTree::popUp(const QModelIndex& row, const QPoint& at) {
    QMenu* menu = rowMenu(row);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}
