/*
 * Draws a round button by hand and limits its clicks to the circle. paintEvent() and other views
 * share the static paint(), which takes the state as arguments and reads no widget. A click does
 * not change the state here: the owner calls setDone(), which also renews the tool tip and
 * accessible name.
 */
#include "WendleUI/ShotList/ShotTick.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace wendle {

ShotTick::ShotTick(double size, QWidget* parent) : QAbstractButton(parent), size_(size) {
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setCursor(Qt::PointingHandCursor);
    setToolTip(ShotListWords::markShot());
    setAccessibleName(ShotListWords::markShot());
    ReturnPress::on(this);
}

void ShotTick::setDone(bool done) {
    // An unchanged state is skipped only once the words are in place.
    if (done == done_ && !toolTip().isEmpty()) return;
    done_ = done;
    const QString words = done ? ShotListWords::markNotShot() : ShotListWords::markShot();
    setToolTip(words);
    setAccessibleName(words);
    update();
}

QSize ShotTick::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void ShotTick::paint(QPainter& painter, const QRectF& square, bool done, bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = Planning::systemGreen(dark);
    // The pen is 1.5 wide and centred on its path, so an inset of half that keeps the ring within
    // the square.
    const QRectF ring = square.adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(done ? green : (dark ? Planning::inkFaint().dark : Planning::inkFaint().light), 1.5));
    painter.setBrush(done ? green : QColor(Qt::transparent));
    painter.drawEllipse(ring);
    if (done) {
        // The check mark, bold, half the tick's size.
        const double side = square.width() / 2;
        const QRectF r(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        QPainterPath mark;
        mark.moveTo(r.left(), r.top() + r.height() * 0.55);
        mark.lineTo(r.left() + r.width() * 0.38, r.bottom() - r.height() * 0.08);
        mark.lineTo(r.right(), r.top() + r.height() * 0.12);
        // A tick of 22 has a mark of 11 and a line of 11 / 5 = 2.2. Below a size of 15 the line
        // stays at 1.5.
        painter.setPen(QPen(Qt::white, std::max(1.5, side / 5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    }
    painter.restore();
}

void ShotTick::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(0, 0, size_, size_), done_, Look::isDark(palette()));
    if (hasFocus()) {
        // The keyboard's ring, over the tick's own.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(0, 0, size_, size_).adjusted(1, 1, -1, -1));
    }
}

// Measures from the pixel's middle to the circle's centre. At size 22 the limit is 11 * 11 = 121:
// pixel (0, 0) gives 220.5 and misses, pixel (0, 11) gives 110.5 and hits.
bool ShotTick::hitButton(const QPoint& at) const {
    const QPointF d = QPointF(at) + QPointF(0.5, 0.5) - QPointF(size_ / 2, size_ / 2);
    return d.x() * d.x() + d.y() * d.y() <= (size_ / 2) * (size_ / 2);
}

}  // namespace wendle

namespace wendle {

void ShotTick::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    // The base class ignores a press that misses the circle, and Qt would then offer it to the
    // parent. Accepting must therefore come after the base call.
    event->accept();
}

}  // namespace wendle
