#pragma once
#include <QGraphicsItem>
#include <QLineF>
#include <QPen>
#include <vector>

namespace wendle {

// One snap guide, a child of the guides' item: an item of its own so that a
// guide that comes, goes or moves repaints only the thin strip it covers, not
// the whole box between guides far apart. Where an earlier guide of the same
// set already crosses it, it leaves that guide's stroke alone, so that
// crossing guides do not darken where they meet. Never takes a click.
class SnapGuideLine final : public QGraphicsItem {
public:
    // `crossed`: the strokes of the guides drawn before this one, in board points.
    SnapGuideLine(const QLineF& line, const QPen& pen, std::vector<QRectF> crossed, QGraphicsItem* parent);
    const QLineF& line() const { return line_; }
    // The area the line's stroke covers, in board points.
    static QRectF strokeOf(const QLineF& line, double width);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QLineF line_;
    QPen pen_;
    std::vector<QRectF> crossed_;
    QRectF bounds_;
};

}  // namespace wendle
