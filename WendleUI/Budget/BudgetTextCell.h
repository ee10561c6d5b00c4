#pragma once
#include <QColor>
#include <QFont>
#include "WendleUI/Budget/CellWindow.h"

#include <QGraphicsTextItem>
#include <functional>

namespace wendle {

// One item, group or text cell of a cost line typed in on the board: plain
// text, every change written through at once, edged in the accent colour
// while typed in; Return ends the editing. A text
// changed elsewhere shows unless the cell is being typed in.
class BudgetTextCell final : public QGraphicsTextItem {
public:
    BudgetTextCell(const QString& value, std::function<void(const QString&)> write, QGraphicsItem* parent = nullptr);
    void follow(const QString& value, const QFont& font, const QColor& colour, double width);

    // Called when the keyboard leaves the field for good: not when the window
    // or a popup takes it for a while.
    void setEnded(std::function<void()> ended) { ended_ = std::move(ended); }

    // The text's with room around it for the focus ring.
    QRectF boundingRect() const override;
    // The cell's width of the text, with the room for the ring.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // Keys, presses and drags that move the caret slide the text after it.
    bool sceneEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(const QString&)> write_;
    bool writing_ = false;
    CellWindow window_{*this};
    std::function<void()> ended_;
};

}  // namespace wendle
