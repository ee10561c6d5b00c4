/*
 * Paints a checkable button as a sliding switch; QAbstractButton handles clicks, keys and the
 * checked state, which the paint event only reads.
 */
#include "VeskarUI/Kit/ToggleSwitch.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(const QString& spokenName, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(spokenName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double r = box.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? Look::statusGreen() : Look::ink(palette(), 0.25));
    p.drawRoundedRect(box, r, r);
    // Leaves 2 px round the knob: a box 20 high gets a knob of 16.
    const double knob = box.height() - 4;
    const QRectF k(isChecked() ? box.right() - 2 - knob : box.left() + 2, box.top() + 2, knob, knob);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow goes down before the knob, half a pixel lower, so only its rim shows.
    p.drawEllipse(k.translated(0, 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(k);
    // Drawn last, over the track, and only once focus has been moved by keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(Look::systemBlue(palette()), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0 - 1, height() / 2.0 - 1);
    }
}
