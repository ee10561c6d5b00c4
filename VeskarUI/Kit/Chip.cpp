/*
 * Shows a short plain text centred on a capsule: the constructor settles font, margins and text
 * colour once, and each paint fills the capsule before QLabel draws the text over it.
 */
#include "VeskarUI/Kit/Chip.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>

Chip::Chip(const QString& text, bool changes, bool small, QWidget* parent) : QLabel(parent), changes_(changes) {
    setObjectName(QStringLiteral("chip"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setFont(Look::font(small ? 11.5 : 12.5, changes ? QFont::Medium : QFont::Normal));
    setContentsMargins(small ? 9 : 12, small ? 3 : 5, small ? 9 : 12, small ? 3 : 5);
    setAlignment(Qt::AlignCenter);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, changes ? Look::accentBlue(pal) : Look::ink(pal));
    setPalette(pal);
}

void Chip::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.fillPath(capsule, changes_ ? Look::pickedFill(palette()) : Look::ink(palette(), 0.08));
    }
    // The block above ends its painter first, because QLabel opens its own on this widget and two
    // painters may not be active on it at once.
    QLabel::paintEvent(event);
}
