/*
 * A button that paints itself from its title, its on state and its focus. The on state is separate
 * from Qt's checked state: a click emits the signal without altering it, and the owner answers
 * through setOn, which repaints only on a real change.
 */
#include "WendleUI/Small/FlowChip.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle {

FlowChip::FlowChip(const QString& title, int value, QWidget* parent) : QAbstractButton(parent), value_(value) {
    setText(title);
    setFont(planningFont(12, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void FlowChip::setOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    update();
}

QSize FlowChip::sizeHint() const {
    // With the fixed size policy this is the chip's size in a layout: a title 40 wide gives 60 by
    // 26.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

QSize FlowChip::minimumSizeHint() const { return sizeHint(); }

void FlowChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const double stroke = on_ ? 1.0 : 0.5;
    // The outline inside the capsule's edge.
    const QRectF capsule = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Half the height rounds the ends fully: a chip 26 high has a radius of 12.75 when off and
    // 12.5 when on, because the thicker stroke insets the capsule more.
    const double radius = capsule.height() / 2;
    p.setBrush(on_ ? Planning::pickFill().in(pal) : Planning::surface().in(pal));
    QColor edge = Planning::edge().in(pal);
    if (on_) {
        edge = Planning::systemBlue(pal);
        edge.setAlphaF(0.6f);
    }
    p.setPen(QPen(edge, stroke));
    p.drawRoundedRect(capsule, radius, radius);
    if (hasFocus()) {
        // The keyboard's place, a ring just inside the chip.
        QColor ring = Planning::systemBlue(pal);
        // The brush still holds the capsule's fill, which the ring would otherwise paint a second
        // time over the outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    p.setPen(on_ ? Planning::pickInk().in(pal) : Planning::ink().in(pal));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace wendle
