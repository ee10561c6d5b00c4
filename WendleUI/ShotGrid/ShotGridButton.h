#pragma once
#include <QGraphicsItem>
#include <QRectF>

namespace wendle {

// The keyboard's stop on a button the shot grid draws itself: a scene's title
// and its "Add a shot", the grid's "Add a shot" and "Add a scene". The grid
// draws the words and the canvas routes the clicks; once the canvas's Tab has
// stopped here the place is ringed in blue, and the canvas takes Space and
// Return on it as a click in its middle.
class ShotGridButton final : public QGraphicsItem {
public:
    explicit ShotGridButton(QGraphicsItem* parent);
    // Where the button lies in its parent; empty: there is none (read-only).
    void place(const QRectF& area);
    // The middle of the button, in scene points: where a click would press it.
    QPointF pressPoint() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF area_;
};

}  // namespace wendle
