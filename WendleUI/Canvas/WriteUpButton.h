#pragma once
#include <QGraphicsObject>
#include <QList>
#include <functional>

namespace wendle {

// "Write it up" at the right of a text box's or panel's caption row on an
// editable board, while the box holds notes: a click, or Space or Return once
// the canvas's Tab has stopped on it, starts the write-up of the box.
class WriteUpButton final : public QGraphicsObject {
    Q_OBJECT
public:
    WriteUpButton(std::function<void()> press, QGraphicsItem* parent);

    // Placed with its right edge at `right` and centred on the caption row
    // whose middle is at `middle`, drawn for a dark or light fill.
    void place(double right, double middle, bool dark);
    // The button inside an item (a text place); none when it has none.
    static WriteUpButton* within(const QGraphicsItem* holder);
    // The topmost of the items under a press is a button: it takes the press.
    static bool takesPress(const QList<QGraphicsItem*>& items);
    // What a click does.
    void press();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double width() const;
    QColor blue() const;

    std::function<void()> press_;
    bool dark_ = false;
};

}  // namespace wendle
