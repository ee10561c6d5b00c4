#pragma once
#include <QGraphicsItem>

namespace wendle {

// The soft shadow under a lifted card or section: a child of its item drawn
// behind it, falling below the item's frame grown to the full lift, kept as a
// picture in device pixels while the item moves and while the lift eases: it
// undoes its item's growing scale, so its own picture is never drawn again,
// and eases in by its opacity and its fall alone, from nothing at 0 to its
// full look at 1. Never takes a click.
class LiftShadow final : public QGraphicsItem {
public:
    struct Look {
        double opacity, radius, drop;
    };
    // `aside`: drawn only outside the frame, for an item that does not cover it.
    // `grown`: the item's scale when fully lifted.
    LiftShadow(const QRectF& frame, double grown, Look full, bool aside, QGraphicsItem* parent);
    const QRectF& frame() const { return frame_; }
    // The look at this share of the full one (kept within 0 and 1), under an
    // item drawn at `scale` about the frame's centre.
    void setAmount(double amount, double scale);
    // As it shows now: the full softness, its opacity and fall eased.
    Look look() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF frame_;
    QRectF grown_;
    Look full_;
    bool aside_;
    double amount_ = 1;
};

}  // namespace wendle
