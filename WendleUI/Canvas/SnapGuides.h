#pragma once
#include "WendleCore/Layout/CardSnap.h"

#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <vector>

namespace wendle {

class SnapGuideLine;

// The guides of a card snapping into line, drawn over everything as thin
// dashed lines in the pick's blue, each reaching a little past both ends of
// what it lines up, as thin and as finely dashed on screen at any zoom. Each
// guide is a child item of its own (this item draws nothing itself), so a
// drag step repaints the strips of the guides that changed and never the box
// that spans them all.
class SnapGuides final : public QGraphicsItem {
public:
    static constexpr double kLayer = 3'000'000;
    static constexpr double kZoomFloor = 0.15;
    // How far each guide reaches past both of its ends, in board points.
    static constexpr double kOverhang = 12;
    static constexpr double kOpacity = 0.55;

    SnapGuides();
    // Nothing is redrawn when the guides and the zoom stay the same.
    void show(const std::vector<CardSnap::Guide>& guides, double zoom);
    const std::vector<CardSnap::Guide>& guides() const { return guides_; }
    // The zoom the guides are drawn for: at least the floor, which also
    // stands in for a zoom that is not a number.
    static double drawnZoom(double zoom);
    // Every guide as a segment of its own, overhang included.
    QPainterPath path() const { return path_; }
    QPen pen() const;
    // The items drawing the guides, in the guides' order.
    const std::vector<SnapGuideLine*>& lines() const { return lines_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<CardSnap::Guide> guides_;
    double zoom_ = 1;
    QPainterPath path_;
    std::vector<SnapGuideLine*> lines_;
};

}  // namespace wendle
