#pragma once
#include <QTreeView>

class QMenu;

// A tree view whose rows have menus. The mouse's right button opens the menu of
// the row under it, where it was pressed; the Menu key (and Shift+F10, for
// keyboards without one) opens the current row's, on that row as the screen
// shows it, scrolled into view first.
class RowMenuTree : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    // The menu of a row (invalid: the room below the rows, or no current row);
    // none when it has no menu. The view deletes it once it closes.
    virtual QMenu* rowMenu(const QModelIndex& row) = 0;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openCurrentRowMenu();
    void popUp(const QModelIndex& row, const QPoint& at);
};
