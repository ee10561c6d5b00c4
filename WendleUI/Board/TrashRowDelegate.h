#pragma once
#include <QStyledItemDelegate>

namespace wendle {

// One line of the trash sheet: the thumbnail (the picture, else the kind's
// symbol on a quiet well), the title over "Deleted …", and the "Put back"
// button at the right; a divider under it. A click on the button, or Space on
// the current line, asks for `putBack`, unless the button is off (the board
// cannot be changed here).
class TrashRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 42 + 2 * 8 + 1;
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the line's button is.
    static QRect buttonRect(const QRect& line, const QFont& font);
    // Whether "Put back" is on; the caller repaints the lines.
    void setPuttingBack(bool on) { puttingBack_ = on; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void putBack(const QModelIndex& index);

private:
    QModelIndex pressed_;
    bool puttingBack_ = true;
};

}  // namespace wendle
