#pragma once
#include <QGraphicsObject>
#include <functional>
#include <optional>

namespace wendle {

class VideoControl;

// The dark strip along the bottom of a video on the board: play/pause, the
// time, the track with its knob (and the time bubble while dragged), the
// length and the sound button. While it is shown it keeps its control's clock
// ticking. A drag on the track pauses the video through its control, seeks
// frame-exactly as the pointer moves and plays again on release when it was
// playing; a plain click is a drag that moves once.
class VideoBarItem final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double kHeight = 32;

    VideoBarItem(QGraphicsItem* parent, VideoControl& control);
    ~VideoBarItem() override;
    void setWidth(double width);
    // Told when a drag starts and ends.
    void setScrubbing(std::function<void(bool)> told) { told_ = std::move(told); }
    bool scrubbing() const { return at_.has_value(); }
    // The time dragged to; none when no drag is under way.
    std::optional<double> draggedTo() const { return at_; }
    // Ends a drag under way as its release would: the video plays again when it played before.
    void endDrag();

    // In the bar's coordinates.
    QRectF playRect() const;
    QRectF soundRect() const;
    QRectF trackRect() const;
    // The help at a point of the bar; empty: none.
    QString helpAt(QPointF at) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void dragTo(double x);
    double timeTextWidth() const;
    void setWatching(bool on);

    VideoControl& control_;
    double width_ = 0;
    std::optional<double> at_;
    bool wasPlaying_ = false;
    bool trackPressed_ = false;
    bool watching_ = false;
    std::function<void(bool)> told_;
};

}  // namespace wendle
