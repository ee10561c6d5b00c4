#pragma once
#include "WendleCore/Layout/CardSnap.h"

#include <QGraphicsItem>
#include <vector>

namespace wendle {

// The guides of a card snapping into line, drawn over everything as thin
// dashed lines in the pick's blue, as thin at any zoom.
class SnapGuides final : public QGraphicsItem {
public:
    static constexpr double kLayer = 3'000'000;
    static constexpr double kZoomFloor = 0.15;

    SnapGuides();
    // Nothing is redrawn when the guides and the zoom stay the same.
    void show(const std::vector<CardSnap::Guide>& guides, double zoom);
    const std::vector<CardSnap::Guide>& guides() const { return guides_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<CardSnap::Guide> guides_;
    double zoom_ = 1;
    QRectF bounds_;
};

}  // namespace wendle
