#pragma once
#include <QGraphicsItem>

namespace wendle {

// An invisible area of an item that shows a cursor and a help text while the
// pointer is over it. It takes no clicks: they reach the item below.
class HoverHelpItem final : public QGraphicsItem {
public:
    HoverHelpItem(Qt::CursorShape cursor, const QString& help, QGraphicsItem* parent);
    void setArea(const QRectF& area);
    const QRectF& area() const { return area_; }

    QRectF boundingRect() const override { return area_; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QRectF area_;
};

}  // namespace wendle
