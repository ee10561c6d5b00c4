#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/LineShape.h"

#include <QGraphicsItem>
#include <optional>
#include <utility>

namespace wendle {

// One line on the canvas, under the cards: its stroke, bend, dash, arrow
// heads and label, and on the picked line the handles of its two ends.
class LineItem final : public QGraphicsItem {
public:
    static constexpr double kHandle = 11;

    LineItem(const Line& line, std::size_t index, const CanvasLook& look);
    // False when nothing shown changed.
    bool show(const Line& line, const LineShape::Ends& ends, std::size_t index, bool picked, bool handles,
              const CanvasLook& look);
    const Line& line() const { return line_; }
    // The ends as drawn: the dragged end at the pointer, the other as resolved.
    LineShape::Ends drawnEnds() const;
    // The middle of the line as drawn (of its curve on a bent one), where its label sits.
    QPointF drawnMiddle() const;
    // The end being dragged by its handle (true: the start) and where; none: as resolved.
    void setEndDrag(std::optional<std::pair<bool, QPointF>> drag);
    // The handle under a scene point: true for the start, false for the end.
    std::optional<bool> handleAt(QPointF scenePoint) const;
    QColor colour() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF labelRect() const;

    Line line_;
    LineShape::Ends ends_;
    bool picked_ = false;
    bool handles_ = false;
    CanvasLook look_;
    std::optional<std::pair<bool, QPointF>> endDrag_;
};

}  // namespace wendle
