#pragma once
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>
#include <functional>

namespace wendle {

// What an empty board shows on itself: how to build the board, and a card
// inviting the hero video that opens a movie chooser when clicked. The hint
// takes no clicks (they reach the board beneath); only the card does, and
// Space or Return once the canvas's Tab has stopped on it. While files are
// dragged over the canvas the card is lit.
class HeroHintItem final : public QGraphicsItem {
public:
    static constexpr double kX = 410, kY = 380, kWidth = 620;
    static constexpr double kCardWidth = 460, kCardTop = 146;
    // The card's padding, and the symbol and its gap before the words.
    static constexpr double kCardPadding = 16, kCardSymbol = 20, kCardSymbolGap = 14;

    explicit HeroHintItem(const CanvasLook& look);
    void setLook(const CanvasLook& look);
    void setLit(bool lit);
    // What pressing the card from the keyboard does.
    void setPress(std::function<void()> press) { press_ = std::move(press); }
    bool lit() const { return lit_; }
    // The card in scene coordinates, as tall as its title and its wrapped line need.
    QRectF cardRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CanvasLook look_;
    bool lit_ = false;
    std::function<void()> press_;
};

}  // namespace wendle
