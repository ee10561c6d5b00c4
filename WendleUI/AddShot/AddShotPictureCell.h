#pragma once
#include <QStyledItemDelegate>

namespace wendle {

class AddShotPictureGrid;

// Paints one cell of the grid: the well colour, the picture filling it, and
// the blue frame and check of the chosen one.
class AddShotPictureCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    AddShotPictureCell(const AddShotPictureGrid& grid, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const AddShotPictureGrid& grid_;
};

}  // namespace wendle
