#pragma once
#include <QAbstractButton>

class QPainter;

namespace wendle {

// A shot's round done tick: a grey ring, or a green disc with a white check
// mark. Only the circle takes clicks; the caller decides what a click changes.
class ShotTick final : public QAbstractButton {
    Q_OBJECT
public:
    ShotTick(double size, QWidget* parent = nullptr);
    void setDone(bool done);
    bool done() const { return done_; }
    QSize sizeHint() const override;
    // The tick drawn in a square; shared by every view that shows a shot's tick.
    static void paint(QPainter& painter, const QRectF& square, bool done, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& at) const override;
    // A press outside the circle is no one's: it neither ticks nor picks the shot around it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    double size_;
    bool done_ = false;
};

}  // namespace wendle
