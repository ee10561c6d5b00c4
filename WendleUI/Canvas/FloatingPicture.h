#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QGraphicsItem>

namespace wendle {

// One picture floating under a drag, drawn a little larger than its tile
// about its centre with a soft shadow below. It stands at its rectangle's
// place moved by its item's position, so following the drag only moves it:
// a step repaints the picture's old and new places and nothing between the
// pictures of a group. Never takes a click.
class FloatingPicture final : public QGraphicsItem {
public:
    // How a floating picture stands out: grown about its centre, with a shadow.
    struct Lift {
        double scale;
        double shadowOpacity;
        double shadowRadius;
        bool operator==(const Lift&) const = default;
    };
    // The shadow's downward offset, in board points.
    static constexpr double kShadowDrop = 14;

    FloatingPicture(const MediaItem& item, const QRectF& rect, Lift lift, PictureTile::Pictures pictures,
                    const CanvasLook& look, QGraphicsItem* parent);
    const MediaItem& item() const { return item_; }
    // Before the lift's scale, in its own points.
    const QRectF& rect() const { return rect_; }
    Lift lift() const { return lift_; }
    void setLook(const CanvasLook& look);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF grown() const;

    MediaItem item_;
    QRectF rect_;
    Lift lift_;
    PictureTile::Pictures pictures_;
    CanvasLook look_;
};

}  // namespace wendle
