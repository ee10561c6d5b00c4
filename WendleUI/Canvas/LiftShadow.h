#pragma once
#include <QGraphicsItem>

namespace wendle {

// The soft shadow under a lifted card: a child of the card's item drawn behind
// it, falling below the card's frame, kept as a picture in device pixels while
// the card moves. Never takes a click.
class LiftShadow final : public QGraphicsItem {
public:
    LiftShadow(const QRectF& frame, QGraphicsItem* card);
    const QRectF& frame() const { return frame_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF frame_;
};

}  // namespace wendle
