#include "VeskarUI/Sorting/SortRowList.h"

#include <QKeyEvent>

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

void SortRowList::setFitRows(bool on) {
    fitRows_ = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateGeometry();
}

QSize SortRowList::sizeHint() const {
    if (!fitRows_ || !model()) return QListView::sizeHint();
    int height = 0;
    for (int row = 0; row < model()->rowCount(); ++row) height += sizeHintForRow(row) + 2 * spacing();
    return {QListView::sizeHint().width(), height};
}

QSize SortRowList::minimumSizeHint() const {
    if (!fitRows_) return QListView::minimumSizeHint();
    return {0, sizeHint().height()};
}

void SortRowList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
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
