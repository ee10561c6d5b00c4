#pragma once
#include <QStyledItemDelegate>

// Paints a download row: the tick box, the kind tile, the name (shortened in
// the middle), and under it the age and the site's capsule; a ticked row on
// the picked fill.
class DownloadRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int rowHeight = 44;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
