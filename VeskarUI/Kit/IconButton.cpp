/*
 * Paints a tinted 11 px symbol in the middle of a fixed square button.
 */
#include "VeskarUI/Kit/IconButton.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>

IconButton::IconButton(const QString& symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setToolTip(Look::plainTip(help));
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(24, 24);
}

void IconButton::paintEvent(QPaintEvent*) {
    if (!isEnabled()) return;
    QPainter p(this);
    const QPixmap mark = Look::tinted(symbol_, Look::ink(palette(), Look::secondary), 11, devicePixelRatioF());
    // (24 - 11) / 2.0 is 6.5; whole-number division would put the symbol off centre.
    p.drawPixmap(QPointF((width() - 11) / 2.0, (height() - 11) / 2.0), mark);
    // The ring shows once the window's focus has been moved by keyboard, not after a mere click.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Look::systemBlue(palette()), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
}
