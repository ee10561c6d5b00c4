/*
 * Draws the combo box in two steps, frame then label, so that the label can be cut to the edit
 * field's width, and brings the tip up to date with each paint.
 */
#include "VeskarUI/Kit/ElidingComboBox.h"

#include "VeskarUI/Kit/Look.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

QString ElidingComboBox::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the choice one pixel in from either side of the field.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QString shown = shownText();
    // Compared while the option still holds the full text; an uncut choice gives an empty tip,
    // which clears an earlier one.
    const QString tip = shown == option.currentText ? QString() : Look::plainTip(option.currentText);
    if (toolTip() != tip) setToolTip(tip);
    option.currentText = shown;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
