#pragma once
#include <QColor>
#include <QGraphicsObject>

class QTimer;

namespace wendle {

// A small turning arc on a card while its work goes on (a link's preview
// being fetched). It takes no clicks; it turns while it is shown.
class BusySpinner final : public QGraphicsObject {
    Q_OBJECT

public:
    BusySpinner(const QRectF& rect, QColor colour, QGraphicsItem* parent);
    void place(const QRectF& rect, QColor colour);

    QRectF boundingRect() const override { return rect_.adjusted(-1, -1, 1, 1); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF rect_;
    QColor colour_;
    int angle_ = 0;
    QTimer* timer_;
};

}  // namespace wendle
