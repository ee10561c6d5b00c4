#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>
#include <QStaticText>

namespace wendle {

// One top-level free card on the canvas, drawn as a plain face: its fill,
// its title and text, and the pick's ring. The text is laid out once per
// value; the face is cached in device pixels, and below 0.4 device pixels a
// point its lines become grey bars.
class CardItem final : public QGraphicsItem {
public:
    static constexpr double kPadding = 12;
    static constexpr double kLodLimit = 0.4;

    CardItem(const FreeCard& card, std::size_t index, const CanvasLook& look);
    // False when nothing shown changed.
    bool show(const FreeCard& card, std::size_t index, bool picked, const CanvasLook& look);
    const FreeCard& card() const { return card_; }
    bool picked() const { return picked_; }
    // The laid-out height in board points.
    double laidOutHeight() const { return height_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void layOut();
    QString shownText() const;

    FreeCard card_;
    bool picked_ = false;
    CanvasLook look_;
    QStaticText text_;
    double height_ = 0;
};

}  // namespace wendle
