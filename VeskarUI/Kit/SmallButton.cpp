/*
 * Paints a capsule button by hand, measuring, drawing and speaking the same readTitle() text, so
 * the width fits what is shown.
 */
#include "VeskarUI/Kit/SmallButton.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TitleText.h"

#include <QPainter>
#include <QPainterPath>

SmallButton::SmallButton(const QString& title, bool primary, QWidget* parent) : QAbstractButton(parent), primary_(primary) {
    setText(title);
    setAccessibleName(Texts::readTitle(title));
    setFont(Look::font(12.5, primary ? QFont::DemiBold : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// The 24 px leave 12 at each end; "A && B" is measured as "A & B".
QSize SmallButton::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(Texts::readTitle(text())) + 24, 26}; }

void SmallButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(capsule, primary_ ? Look::systemBlue(palette()) : Look::ink(palette(), 0.08));
    // The ring shows only once the window has seen focus moved by keyboard, not after a mere
    // click. It is white on a primary button, where blue would vanish into the fill.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(primary_ ? QColor(255, 255, 255, 200) : Look::systemBlue(palette()), 1.5));
        p.drawPath(capsule);
    }
    p.setPen(primary_ ? QColor(Qt::white) : Look::ink(palette()));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, Texts::readTitle(text()));
}
