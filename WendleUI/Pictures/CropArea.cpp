/*
 * Shows the picture with its crop box and turns drags and arrow keys into calls on the CropEditing
 * it was given. The box is kept there as fractions of the picture; shownRect() and boxRect() turn
 * them into widget points for both painting and hit testing. A mouse drag runs from press through
 * moves to release, while a key press is a whole gesture by itself. Both emit boxChanged() after a
 * change, and a timer turns the busy marks until a picture arrives.
 */
#include "WendleUI/Pictures/CropArea.h"

#include "WendleUI/Pictures/CropWords.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace wendle {

namespace {

// Fractions of the shown picture: at 440 points wide, a key moves 4.4 points, or 44 with the big
// step.
constexpr double kKeyStep = 0.01;
constexpr double kBigKeyStep = 0.1;

}  // namespace

// Keeps a reference to `editing`, which must therefore outlive the widget.
CropArea::CropArea(CropEditing& editing, QWidget* parent) : QWidget(parent), editing_(editing) {
    setObjectName(QStringLiteral("cropArea"));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(CropWords::cropBox());
    setMouseTracking(false);
    busyTimer_ = startTimer(80);
}

void CropArea::setPreview(const QImage& preview) {
    preview_ = preview;
    // Id 0 means the timer is already stopped, so later previews leave it alone.
    if (!preview_.isNull() && busyTimer_) {
        killTimer(busyTimer_);
        busyTimer_ = 0;
    }
    update();
}

QRectF CropArea::shownRect() const {
    if (preview_.isNull()) return {};
    const QSizeF shown = CropBox::fitted(QSizeF(preview_.size()), QSizeF(kWidth, kHeight));
    // Centred, with the spare room split evenly: a shown size of 440 × 440 lands at x 100, y 0.
    return QRectF(QPointF((kWidth - shown.width()) / 2, (kHeight - shown.height()) / 2), shown);
}

QRectF CropArea::boxRect() const {
    const QRectF shown = shownRect();
    const Rect& c = editing_.crop();
    // With the picture at x 100 and 440 wide, a crop x of 0.25 gives 100 + 110 = 210.
    return QRectF(shown.x() + c.x * shown.width(), shown.y() + c.y * shown.height(), c.width * shown.width(),
                  c.height * shown.height());
}

void CropArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, int(0.85 * 255)));
    if (preview_.isNull()) {
        paintBusy(p);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(shownRect(), preview_);
    paintBox(p);
}

void CropArea::paintBusy(QPainter& p) {
    const QPointF middle(kWidth / 2.0, kHeight / 2.0);
    // Eight spokes 45° apart, fading from about 0.91 opacity at i = 7 to 0.25 at i = 0. Adding
    // busyStep_ to the angle turns the whole pattern by one spoke a tick.
    for (int i = 0; i < 8; ++i) {
        const double angle = (i + busyStep_) * M_PI / 4;
        QColor c(Qt::white);
        c.setAlphaF(0.25 + 0.75 * i / 8.0);
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(middle + QPointF(std::cos(angle), std::sin(angle)) * 7, middle + QPointF(std::cos(angle), std::sin(angle)) * 12);
    }
}

void CropArea::paintBox(QPainter& p) {
    const QRectF shown = shownRect(), box = boxRect();
    QPainterPath dim;
    // The box lies inside the picture and so counts twice, which under this rule leaves it
    // undimmed.
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(shown);
    dim.addRect(box);
    p.fillPath(dim, QColor(0, 0, 0, int(0.55 * 255)));

    QColor grid(Qt::white);
    grid.setAlphaF(0.35);
    p.setPen(QPen(grid, 0.5));
    for (double third : {1.0 / 3, 2.0 / 3}) {
        p.drawLine(QPointF(box.left() + box.width() * third, box.top()), QPointF(box.left() + box.width() * third, box.bottom()));
        p.drawLine(QPointF(box.left(), box.top() + box.height() * third), QPointF(box.right(), box.top() + box.height() * third));
    }
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    // Half the pen's width inwards, so that the line stays within the box.
    p.drawRect(box.adjusted(0.75, 0.75, -0.75, -0.75));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        p.drawRect(box.adjusted(-3, -3, 3, 3));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Corner numbers: bit 0 is right, bit 1 is bottom, so 0 is top left and 3 bottom right.
    // grabbedAt() uses the same numbers, and they go on to dragCorner().
    for (int i = 0; i < 4; ++i) {
        const QPointF corner(i % 2 ? box.right() : box.left(), i >= 2 ? box.bottom() : box.top());
        p.drawRect(QRectF(corner - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle, kHandle)));
    }
}

std::optional<int> CropArea::grabbedAt(QPointF at) const {
    if (preview_.isNull()) return std::nullopt;
    const QRectF box = boxRect();
    // Handles come before the box, since a quarter of each lies inside it. Counting down makes the
    // handle painted last win where handles overlap on a small box.
    for (int i = 3; i >= 0; --i) {
        const QPointF corner(i % 2 ? box.right() : box.left(), i >= 2 ? box.bottom() : box.top());
        if (QRectF(corner - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle, kHandle)).contains(at)) return i;
    }
    if (box.contains(at)) return -1;
    return std::nullopt;
}

void CropArea::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    // A press outside the box leaves this empty, and the moves that follow are ignored.
    grabbed_ = grabbedAt(event->position());
    pressAt_ = event->position();
    dragging_ = false;
}

void CropArea::mouseMoveEvent(QMouseEvent* event) {
    if (!grabbed_) return;
    // Measured from the press, not from the last move, so the first step past the threshold
    // includes the distance already gone.
    const QPointF t = event->position() - pressAt_;
    // A move of (6, 8) is exactly 10 and starts the drag. Once started, coming back closer than
    // that still moves the box.
    if (!dragging_ && std::hypot(t.x(), t.y()) < kDragStart) return;
    dragging_ = true;
    const QSizeF shown = shownRect().size();
    if (*grabbed_ < 0)
        editing_.moveBox(t, shown);
    else
        editing_.dragCorner(*grabbed_, t, shown);
    update();
    emit boxChanged();
}

void CropArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    grabbed_.reset();
    dragging_ = false;
    editing_.endDrag();
}

void CropArea::keyPressEvent(QKeyEvent* event) {
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    // Passed on so that keys such as Return and Escape can reach the sheet.
    default: QWidget::keyPressEvent(event); return;
    }
    // While the mouse holds the box, the drag counts from its press: a key's
    // step in between would make the box jump.
    if (preview_.isNull() || grabbed_) return;
    const QSizeF shown = shownRect().size();
    const double by = event->modifiers() & Qt::ControlModifier ? kBigKeyStep : kKeyStep;
    QPointF t(step.x() * by * shown.width(), step.y() * by * shown.height());
    if (event->modifiers() & Qt::ShiftModifier) {
        // A box held to an aspect takes its size from the corner's sideways
        // move: Up and Down move the corner along the box's diagonal instead.
        const QRectF box = boxRect();
        // Down by 4.4 on a box 200 wide and 100 high gives a sideways move of 8.8. The height test
        // keeps an empty box from dividing by zero.
        if (editing_.ratio() && step.y() != 0 && box.height() > 0) t.setX(t.y() * box.width() / box.height());
        editing_.dragCorner(3, t, shown);
    } else {
        editing_.moveBox(t, shown);
    }
    // Ends the gesture at once, as no release follows a key's step.
    editing_.endDrag();
    update();
    emit boxChanged();
}

void CropArea::timerEvent(QTimerEvent*) {
    // Eight steps make a full turn, after which the pattern repeats.
    busyStep_ = (busyStep_ + 1) % 8;
    update();
}

}  // namespace wendle
