#include "VeskarUI/Kit/TickBox.h"

#include "VeskarUI/Kit/Look.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TickBox::TickBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TickBox::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    paintTick(option);
}

void TickBox::paintTick(const QStyleOptionButton& option) {
    QStylePainter p(this);
    p.drawControl(QStyle::CE_CheckBox, option);
    // The focus ring the style draws round the box stays as it is.
    const bool ringed = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    if (!Look::isDark(option.palette) || ringed) return;
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Look::ink(option.palette, Look::tertiary), 1));
    // On the style's own edge: half a pixel in, one pixel short of the far side.
    p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
}
