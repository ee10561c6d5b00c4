#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>

namespace wendle {

// One free line on the canvas: its stroke, dashes and arrow heads, under the cards.
class LineItem final : public QGraphicsItem {
public:
    LineItem(const Line& line, std::size_t index, const CanvasLook& look);
    // False when nothing shown changed.
    bool show(const Line& line, std::size_t index, bool picked, const CanvasLook& look);
    const Line& line() const { return line_; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Line line_;
    bool picked_ = false;
    CanvasLook look_;
};

}  // namespace wendle
