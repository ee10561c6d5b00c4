#pragma once
#include <QStyledItemDelegate>

// Paints the put column's tiles: a drive row (symbol, name, last use,
// chevron) or a project row (the mark, the title, the trail shortened in the
// middle), the chosen project on the picked fill with a blue border.
class DestinationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
