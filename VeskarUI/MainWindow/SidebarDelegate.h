#pragma once
#include "VeskarUI/MainWindow/DriveRowFacts.h"

#include <QStyledItemDelegate>

// Draws the sidebar's headings and drive rows.
class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Where a row's eject button is.
    static QRect ejectRect(const QRect& row);
    // Where a drive row's name is drawn: between its icon and what stands at its right.
    static QRect nameRect(const QRect& row, const DriveRowFacts& facts);
    // The name as a row draws it.
    static QString shownName(const DriveRowFacts& facts);
};
