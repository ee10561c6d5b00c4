#pragma once
#include "VeskarUI/Kit/RowMenuTree.h"
#include "VeskarUI/MainWindow/SidebarItems.h"

class AppModel;
class QTimer;

// The list of the sidebar's sections and drive rows.
class SidebarList : public RowMenuTree {
    Q_OBJECT
public:
    SidebarList(AppModel& model, QWidget* parent = nullptr);
    SidebarItems& items() { return *items_; }
    // Applies the model's state: rows, folds, selection.
    void apply();

protected:
    // Return and Space on a folding heading are the heading's, before any
    // shortcut of the window (a page's Return for its primary button).
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A drive row's menu; none for a heading or a text row.
    QMenu* rowMenu(const QModelIndex& row) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void applyFolds();
    void applySelection();
    void chosen(const QModelIndex& index);
    // A drive row hidden by its folded section.
    bool foldedAway(const QModelIndex& row) const;
    // Folds or unfolds the section of a folding heading; false for any other row.
    bool fold(const QModelIndex& heading);
    static bool foldKey(const QKeyEvent* event);
    bool folds(const QModelIndex& heading) const;

    AppModel& model_;
    SidebarItems* items_;
    QTimer* spin_;
    bool applying_ = false;
};
