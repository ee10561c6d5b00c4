/*
 * Draws a check box as a small switch with its text beside it, while QCheckBox keeps the state and
 * handles the keys.
 */
#include "VeskarUI/Kit/KitSwitch.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

KitSwitch::KitSwitch(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setFont(Look::font(12));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// A text 50 wide gives 2 + 22 + 6 + 50 + 2 = 82; the first 2 is the offset at which paintEvent()
// puts the switch, so the two have to change together.
QSize KitSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    const int textWidth = text().isEmpty() ? 0 : gap + fm.horizontalAdvance(text());
    return {2 + switchWidth + textWidth + 2, std::max(fm.height(), switchHeight) + 4};
}

// QCheckBox takes clicks where the style would put its indicator and text, which is not where this
// class draws them.
bool KitSwitch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void KitSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF knob(2, (height() - switchHeight) / 2.0, switchWidth, switchHeight);
    p.setOpacity(isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.4);
    MiniSwitch::paint(p, knob, isChecked(), palette());
    if (hasFocus()) {
        QPen ring(Look::systemBlue(palette()), 2);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        const QRectF around = knob.adjusted(-1.5, -1.5, 1.5, 1.5);
        p.drawRoundedRect(around, around.height() / 2, around.height() / 2);
    }
    if (text().isEmpty()) return;
    p.setFont(font());
    p.setPen(Look::ink(palette()));
    p.drawText(QRectF(knob.right() + gap, 0, width() - knob.right() - gap, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}
