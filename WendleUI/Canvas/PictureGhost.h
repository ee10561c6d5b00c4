#pragma once
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QGraphicsItem>

namespace wendle {

class DragState;

// The pictures floating under the pointer while they are dragged, above
// every section and card: the pictures carried with a group at their tiles'
// places moved by the group's translation, then a lone picture centred on the
// pointer, each a little larger than its tile and with a soft shadow. Draws
// nothing while no picture is dragged; never takes a click.
class PictureGhost final : public QGraphicsItem {
public:
    static constexpr double kLayer = 2'000'000;
    // How a floating picture stands out: grown about its centre, with a shadow.
    struct Lift {
        double scale;
        double shadowOpacity;
        double shadowRadius;
    };
    // The pictures carried with a group, and a picture dragged on its own.
    static constexpr Lift kGroupLook{1.025, 0.24, 22};
    static constexpr Lift kLoneLook{1.04, 0.28, 24};

    PictureGhost(const DragState& state, PictureTile::Pictures pictures);
    void setLook(const CanvasLook& look);
    // Follows the drag state; called on each of its changes.
    void follow();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Ghost {
        MediaItem item;
        QRectF rect;  // before the lift's scale
        Lift look;
    };
    std::vector<Ghost> ghosts() const;

    const DragState& state_;
    PictureTile::Pictures pictures_;
    CanvasLook look_;
    QRectF bounds_;
};

}  // namespace wendle
