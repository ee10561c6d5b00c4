#pragma once
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CardActions.h"

#include <QGraphicsItem>
#include <optional>
#include <vector>

namespace wendle {

// The tool pill floating above the picked card's top right corner: a capsule
// of buttons, each with its help as the tooltip; the colour button shows the
// card's colour.
class CardPill final : public QGraphicsItem {
public:
    static constexpr double kButtonWidth = 28;
    static constexpr double kHeight = 26;
    static constexpr double kRaise = 36;

    CardPill();
    // Shows the tools over the card, drawn at `cardArea` of the scene; hidden with none.
    void show(const FreeCard* card, std::vector<CardActions::Tool> tools, const QRectF& cardArea, const CanvasLook& look);
    const std::vector<CardActions::Tool>& tools() const { return tools_; }
    const std::optional<QUuid>& card() const { return card_; }
    // The tool under a point of the scene.
    std::optional<CardActions::Tool> toolAt(QPointF scenePoint) const;
    // The button's middle in scene points.
    QPointF centreOf(CardActions::Tool tool) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    std::optional<QUuid> card_;
    std::optional<QString> fill_;
    std::vector<CardActions::Tool> tools_;
    CanvasLook look_;
};

}  // namespace wendle
