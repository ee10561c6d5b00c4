#pragma once
#include <QGraphicsObject>
#include <functional>
#include <optional>

class QKeyEvent;

namespace wendle {

class VideoControl;

// The dark strip along the bottom of a video on the board: play/pause, the
// time, the track with its knob (and the time bubble while dragged), the
// length and the sound button. While it is shown it keeps its control's clock
// ticking. A drag on the track pauses the video through its control, seeks
// frame-exactly as the pointer moves and plays again on release when it was
// playing; a plain click is a drag that moves once. The keyboard reaches it
// from its card: Space or Return press its buttons, and on the track Left and
// Right step a second, Home and End go to the ends.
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

    // What of the strip has the keyboard; none: the keyboard is not in it.
    enum class KeyPart { play, track, sound };
    std::optional<KeyPart> keyPart() const { return keyPart_; }
    // Told when the keyboard comes into the strip or leaves it.
    void setKeyed(std::function<void()> told) { keyed_ = std::move(told); }
    // The keyboard comes into the strip: onto play going forwards, onto the
    // sound button coming back.
    void enterKeyParts(bool next);
    // Tab (next) or Shift+Tab within the strip; false at either end.
    bool stepKeyPart(bool next);
    // A key while the strip has the keyboard; true: taken. The arrows are
    // the strip's, never the picked card's.
    bool takeKey(const QKeyEvent& event);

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
    void focusOutEvent(QFocusEvent* event) override;
    QRectF keyPartRect() const;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void dragTo(double x);
    double timeTextWidth() const;
    bool timesShown() const;
    void setWatching(bool on);

    VideoControl& control_;
    double width_ = 0;
    std::optional<double> at_;
    bool wasPlaying_ = false;
    bool trackPressed_ = false;
    bool watching_ = false;
    std::function<void(bool)> told_;
    std::optional<KeyPart> keyPart_;
    std::function<void()> keyed_;
};

}  // namespace wendle
