#pragma once
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>

namespace wendle {

// What an empty board shows on itself: how to build the board, and a card
// inviting the hero video that opens a movie chooser when clicked. The hint
// takes no clicks (they reach the board beneath); only the card does. While
// files are dragged over the canvas the card is lit.
class HeroHintItem final : public QGraphicsItem {
public:
    static constexpr double kX = 410, kY = 380, kWidth = 620;
    static constexpr double kCardWidth = 460, kCardTop = 146;
    // The card's padding, and the symbol and its gap before the words.
    static constexpr double kCardPadding = 16, kCardSymbol = 20, kCardSymbolGap = 14;

    explicit HeroHintItem(const CanvasLook& look);
    void setLook(const CanvasLook& look);
    void setLit(bool lit);
    bool lit() const { return lit_; }
    // The card in scene coordinates, as tall as its title and its wrapped line need.
    QRectF cardRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    CanvasLook look_;
    bool lit_ = false;
};

}  // namespace wendle
