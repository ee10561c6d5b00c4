/*
 * Paints a flat button by hand, on the base class's clicks and pressed state; the constructor sets
 * the font that both sizeHint() and painting use.
 */
#include "VeskarUI/Kit/AddButton.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>

AddButton::AddButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(QStringLiteral("+ ") + text);
    // Gives a screen reader a word in place of the plus sign.
    setAccessibleName(QStringLiteral("Add ") + text);
    setFont(Look::font(12));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Leaves 11 pixels on each side of the centred text: 60 wide gives 82.
QSize AddButton::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(text()) + 22, 26}; }

void AddButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = Look::systemBlue(palette());
    QPainterPath capsule;
    // Half a pixel in, so the one-pixel outline falls inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QColor edge = blue;
    // Full strength marks focus reached by keyboard.
    edge.setAlphaF(hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) ? 1.0f : 0.5f);
    QPen pen(edge, 1.0, Qt::CustomDashLine);
    pen.setDashPattern({3, 2});
    p.setPen(pen);
    p.drawPath(capsule);
    QColor ink = blue;
    if (isDown()) ink.setAlphaF(0.7f);
    p.setPen(ink);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
