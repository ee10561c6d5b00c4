#pragma once
#include <QGraphicsItem>
#include <functional>

namespace wendle {

// The keyboard's stop on an editable budget block's "Add a cost" row: the
// block draws the row's words and takes its clicks; once the canvas's Tab has
// stopped here the row is edged in the accent colour, and Space or Return
// adds a cost as a click does.
class BudgetAddCostButton final : public QGraphicsItem {
public:
    BudgetAddCostButton(std::function<void()> add, QGraphicsItem* parent);
    // The row's place in the block.
    void place(const QRectF& row);

    QRectF boundingRect() const override { return row_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> add_;
    QRectF row_;
};

}  // namespace wendle
