/*
 * Draws one line of text in a colour fixed when the hint is made.
 */
#include "VeskarUI/Kit/Hint.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>

Hint::Hint(const QString& text, bool blue, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("hint"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setFont(Look::font(11.5));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, blue ? Look::accentBlue(pal) : Look::ink(pal, Look::secondary));
    setPalette(pal);
}

// A minimum width of 0 lets a layout squeeze the hint below its text, which paintEvent() then cuts
// to fit.
QSize Hint::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void Hint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width()));
}
