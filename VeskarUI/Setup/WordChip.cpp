/*
 * Paints a checkable capsule button. The checked flag is the one state that matters: setOn writes
 * it, paintEvent picks the colours from it, and a click leaves it alone because nextCheckState
 * does nothing.
 */
#include "VeskarUI/Setup/WordChip.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>

WordChip::WordChip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("wordChip"));
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Look::font(12.5));
}

void WordChip::setOn(bool on) {
    if (on == isChecked()) return;
    setChecked(on);
    setFont(Look::font(12.5, on ? QFont::DemiBold : QFont::Normal));
    updateGeometry();
}

// Measured in the heavier font in either state, so a chip keeps its width when it is turned on.
QSize WordChip::sizeHint() const {
    const QFontMetrics m(Look::font(12.5, QFont::DemiBold));
    return {m.horizontalAdvance(text()) + 24, height};
}

void WordChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    QPainterPath capsule;
    // The half-pixel inset centres the one-pixel edge on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(capsule, on ? Look::pickedFill(palette()) : Look::ink(palette(), 0.05));
    QColor edge = Look::systemBlue(palette());
    edge.setAlphaF(0.55f);
    // Qt sets this window attribute when the keyboard moves the focus, so a mouse click draws no
    // ring.
    const bool ring = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    p.setPen(QPen(ring ? Look::systemBlue(palette()) : on ? edge : Look::ink(palette(), 0.15), ring ? 2.0 : 1.0));
    p.drawPath(capsule);
    p.setPen(on ? Look::accentBlue(palette()) : Look::ink(palette()));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
