/*
 * A timer owned by the widget advances an angle and asks for a repaint; painting lays an arc at
 * that angle over a full ring. Showing starts the timer and hiding stops it, so a hidden wheel
 * causes no wake-ups.
 */
#include "WendleUI/Small/BusyWheel.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace wendle {

namespace {
constexpr int kWheelStepMs = 40;
constexpr int kWheelStepDegrees = 12;
}  // namespace

BusyWheel::BusyWheel(int side, QWidget* parent) : QWidget(parent), side_(side), timer_(new QTimer(this)) {
    setFixedSize(side, side);
    timer_->setInterval(kWheelStepMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Thirty steps of 12 degrees make a full turn, 1.2 seconds at 40 ms each; the remainder
        // keeps the angle below 360.
        angle_ = (angle_ + kWheelStepDegrees) % 360;
        update();
    });
}

void BusyWheel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_->start();
}

void BusyWheel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void BusyWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(2.0, side_ / 9.0);
    const QRectF ring = QRectF(rect()).adjusted(line, line, -line, -line);
    p.setPen(QPen(Planning::edge().in(this), line));
    p.drawEllipse(ring);
    // The negated angle makes the arc turn clockwise; its length stays at 100 degrees.
    p.setPen(QPen(Planning::inkSoft().in(this), line, Qt::SolidLine, Qt::RoundCap));
    // Qt's arcs run counter-clockwise in sixteenths of a degree.
    p.drawArc(ring, -angle_ * 16, 100 * 16);
}

}  // namespace wendle
