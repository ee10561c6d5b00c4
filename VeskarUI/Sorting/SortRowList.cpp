/*
 * Shows rows that are pressed, not selected or edited: a click and a plain Space both end in
 * rowPressed. Around a model reset, holdAnchor notes one row's key and its top on screen while the
 * old rows still exist, and restoreAnchor finds that key among the new rows and scrolls by the
 * difference. Nothing is held until a key role is set.
 */
#include "VeskarUI/Sorting/SortRowList.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <utility>

SortRowList::SortRowList(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    // The window shows through; no style sheet, so the rows keep the window's palette.
    viewport()->setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowPressed(index);
    });
}

void SortRowList::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* before = this->model()) {
        // Without this, resets of the former model would go on taking and using up the anchor.
        disconnect(before, &QAbstractItemModel::modelAboutToBeReset, this, &SortRowList::holdAnchor);
        disconnect(before, &QAbstractItemModel::modelReset, this, &SortRowList::restoreAnchor);
    }
    QListView::setModel(model);
    if (!model) return;
    // After the view's own handling of the reset, which forgets the current row.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &SortRowList::holdAnchor);
    connect(model, &QAbstractItemModel::modelReset, this, &SortRowList::restoreAnchor);
}

void SortRowList::holdAnchor() {
    anchor_.reset();
    if (keyRole_ < 0) return;
    QModelIndex at = currentIndex();
    const bool current = at.isValid();
    // With no current row and the list at its very top, nothing is held, so new first rows come
    // into view.
    if (!current && verticalScrollBar()->value() > 0) at = indexAt(QPoint(viewport()->width() / 2, 0));
    if (!at.isValid()) return;
    anchor_ = Anchor{at.data(keyRole_), visualRect(at).top(), current};
}

void SortRowList::restoreAnchor() {
    // Taking the anchor out means one hold serves one reset at most.
    const std::optional<Anchor> anchor = std::exchange(anchor_, std::nullopt);
    if (!anchor || model()->rowCount() == 0) return;
    // The search starts at row 0 and stops at one hit, so among duplicate keys the first row wins.
    const QModelIndexList found = model()->match(model()->index(0, 0), keyRole_, anchor->key, 1, Qt::MatchExactly);
    if (found.isEmpty()) return;
    // This may itself scroll the view, so the bar and the row's top are read only afterwards.
    if (anchor->current) selectionModel()->setCurrentIndex(found.front(), QItemSelectionModel::NoUpdate);
    QScrollBar* bar = verticalScrollBar();
    // A row held at 40 and now at 100, with the bar at 200, moves the bar to 260; the bar clamps
    // values beyond its range.
    bar->setValue(bar->value() + visualRect(found.front()).top() - anchor->top);
}

void SortRowList::setFitRows(bool on) {
    fitRows_ = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateGeometry();
}

QSize SortRowList::sizeHint() const {
    if (!fitRows_ || !model()) return QListView::sizeHint();
    int height = 0;
    // Spacing lies on both sides of a row: three rows of 30 with spacing 2 give 3 × 34 = 102.
    for (int row = 0; row < model()->rowCount(); ++row) height += sizeHintForRow(row) + 2 * spacing();
    return {QListView::sizeHint().width(), height};
}

QSize SortRowList::minimumSizeHint() const {
    if (!fitRows_) return QListView::minimumSizeHint();
    // The full height is also the minimum, because the scroll bar is off and squeezed rows would
    // be out of reach.
    return {0, sizeHint().height()};
}

void SortRowList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // Space is swallowed even without a current row, so it never reaches the base class or the
        // parent.
        if (currentIndex().isValid()) emit rowPressed(currentIndex());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}
