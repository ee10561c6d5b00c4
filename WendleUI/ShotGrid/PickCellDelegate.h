#pragma once
#include <QStyledItemDelegate>

namespace wendle {

// A cell of the shot image pick sheet: its thumbnail filling a well, and the
// chosen cell edged in 3 points of blue with a check.
class PickCellDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kCellWidth = 173;   // four columns in the sheet, 160 to 220 wide
    static constexpr int kCellHeight = 97;   // 16:9
    static constexpr int kSpacing = 8;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace wendle
