#pragma once
#include <QGraphicsItem>
#include <functional>

namespace wendle {

// A button over a playing video: a circle (the big play button) or a rounded
// box (the sound button) on black at half opacity, its symbol in white; the
// whole shape takes the click, nothing else of the video does.
class VideoButtonItem final : public QGraphicsItem {
public:
    enum class Shape { circle, box };
    using Glyph = std::function<void(QPainter&, QPointF centre)>;

    VideoButtonItem(QGraphicsItem* parent, Shape shape, QSizeF size);
    void setGlyph(Glyph glyph);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    QSizeF size() const { return size_; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    Shape shape_;
    QSizeF size_;
    Glyph glyph_;
    std::function<void()> action_;
};

}  // namespace wendle
