/*
 * Paints a one-line label entirely from its tint, without calling QLabel's painting.
 */
#include "VeskarUI/Kit/TintBadge.h"

#include <QPainter>
#include <QPainterPath>

TintBadge::TintBadge(const QString& text, const QColor& tint, const QFont& font, QWidget* parent)
    : QLabel(parent), tint_(tint) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setFont(font);
    setWordWrap(false);
    // contentsRect() leaves these margins out, so the text painted below keeps 7 px clear of the
    // capsule's ends.
    setContentsMargins(7, 2, 7, 2);
    setAlignment(Qt::AlignCenter);
}

void TintBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    QColor fill = tint_;
    fill.setAlphaF(0.14f);
    p.fillPath(capsule, fill);
    // Full strength here, against 14 % in the fill.
    p.setPen(tint_);
    p.setFont(font());
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
