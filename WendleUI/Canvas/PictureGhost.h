#pragma once
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/FloatingPicture.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QGraphicsItem>
#include <vector>

namespace wendle {

class DragState;

// The pictures floating under the pointer while they are dragged, above
// every section and card: the pictures carried with a group at their tiles'
// places moved by the group's translation, then a lone picture centred on the
// pointer, each a little larger than its tile and with a soft shadow. Each
// picture is a child item of its own (this item draws nothing itself), so a
// step of a group spread far apart repaints the pictures' places and never
// the box that spans them all. Nothing floats while no picture is dragged.
class PictureGhost final : public QGraphicsItem {
public:
    static constexpr double kLayer = 2'000'000;
    using Lift = FloatingPicture::Lift;
    // The pictures carried with a group, and a picture dragged on its own.
    static constexpr Lift kGroupLook{1.025, 0.24, 22};
    static constexpr Lift kLoneLook{1.04, 0.28, 24};

    PictureGhost(const DragState& state, PictureTile::Pictures pictures);
    void setLook(const CanvasLook& look);
    // Follows the drag state; called on each of its changes.
    void follow();
    // The floating pictures: the group's in its order, then the lone one.
    const std::vector<FloatingPicture*>& floating() const { return floating_; }
    // How far the floating pictures reach, with their shadows, in scene points.
    QRectF reach() const;
    // Draws the pictures again, as when a sharper copy has come.
    void redraw();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const DragState& state_;
    PictureTile::Pictures pictures_;
    CanvasLook look_;
    std::vector<FloatingPicture*> floating_;
};

}  // namespace wendle
