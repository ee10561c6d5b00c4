/*
 * Floats a capsule of tool buttons over a card and works out which button a point falls on. A call
 * to show copies in the card's id, fill, tools and look, then places the capsule; painting, bounds
 * and hit testing later work from those copies. They share the same button width and a margin of 4
 * at the left, so a button is found just where it is drawn. Nothing here runs a tool: hovering
 * only sets the tooltip, and toolAt hands the tool back to its caller.
 */
#include "WendleUI/Canvas/CardPill.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleCore/Board/Palette.h"

#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

namespace wendle {

namespace {

// Above every card, below the rubber band.
constexpr double kPillLayer = 2'000'000;

// The colour button's dot: the swatch's colour, white without a known fill, none for a bare card.
std::optional<QColor> dotColour(const std::optional<QString>& fill) {
    // The bare card is tested first, since a fill the palette doesn't know would otherwise end up
    // white below.
    if (fill == Palette::noCard) return std::nullopt;
    if (const auto swatch = Palette::fill(fill))
        if (const auto rgb = Palette::rgb(swatch->hex)) return QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b));
    return QColor(Qt::white);
}

}  // namespace

CardPill::CardPill() {
    setZValue(kPillLayer);
    setAcceptHoverEvents(true);
    setVisible(false);
}

void CardPill::show(const FreeCard* card, std::vector<CardActions::Tool> tools, const QRectF& cardArea, const CanvasLook& look) {
    if (!card) {
        card_.reset();
        setVisible(false);
        return;
    }
    // Has to come before tools_ changes, because boundingRect is derived from the number of tools
    // and the scene must know the old bounds.
    prepareGeometryChange();
    card_ = card->id;
    fill_ = card->fill;
    tools_ = std::move(tools);
    look_ = look;
    // Three tools give 3 * 28 + 8 = 92. The right edges of pill and card line up, and a raise of
    // 36 with a height of 26 leaves a gap of 10.
    const double width = double(tools_.size()) * kButtonWidth + 8;
    setPos(cardArea.right() - width, cardArea.top() - kRaise);
    setVisible(true);
    update();
}

QRectF CardPill::boundingRect() const { return QRectF(0, 0, double(tools_.size()) * kButtonWidth + 8, kHeight); }

std::optional<CardActions::Tool> CardPill::toolAt(QPointF scenePoint) const {
    if (!isVisible()) return std::nullopt;
    const QPointF at = mapFromScene(scenePoint);
    if (at.y() < 0 || at.y() > kHeight || at.x() < 4) return std::nullopt;
    // At x = 60 this is (60 - 4) / 28 = 2, the third button. The test above keeps negative values
    // out of the unsigned cast, and the right margin gives an index past the end.
    const auto index = std::size_t((at.x() - 4) / kButtonWidth);
    if (index >= tools_.size()) return std::nullopt;
    return tools_[index];
}

QPointF CardPill::centreOf(CardActions::Tool tool) const {
    for (std::size_t i = 0; i < tools_.size(); ++i)
        if (tools_[i] == tool) return mapToScene(QPointF(4 + (double(i) + 0.5) * kButtonWidth, kHeight / 2));
    return {};
}

void CardPill::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const auto tool = toolAt(event->scenePos());
    setToolTip(tool ? CardActions::help(*tool) : QString());
}

void CardPill::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    const QRectF area = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(area, kHeight / 2, kHeight / 2);
    painter->fillPath(capsule, look_.raised());
    painter->setPen(QPen(look_.dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 20), 0.5));
    painter->drawPath(capsule);
    // Screen ratio times zoom, so a ratio of 2 at zoom 1.5 asks for symbols at 3. Zooming out
    // doesn't lower it below the screen's ratio.
    const double scale = (widget ? widget->devicePixelRatioF() : 1.0) * std::max(1.0, painter->worldTransform().m11());
    for (std::size_t i = 0; i < tools_.size(); ++i) {
        const QRectF button(4 + double(i) * kButtonWidth, 0, kButtonWidth, kHeight);
        if (tools_[i] == CardActions::Tool::colour) {
            const QRectF dot(button.center() - QPointF(6.5, 6.5), QSizeF(13, 13));
            const std::optional<QColor> colour = dotColour(fill_);
            painter->setPen(QPen(look_.hairline(), 1));
            painter->setBrush(colour.value_or(Qt::transparent));
            painter->drawEllipse(dot);
            if (!colour) painter->drawLine(dot.bottomLeft() + QPointF(2, -2), dot.topRight() + QPointF(-2, 2));
            continue;
        }
        const QPixmap symbol = Look::tinted(CardActions::symbol(tools_[i]), look_.ink(), 15, scale);
        painter->drawPixmap(QRectF(button.center() - QPointF(7.5, 7.5), QSizeF(15, 15)), symbol, QRectF(symbol.rect()));
    }
}

}  // namespace wendle
