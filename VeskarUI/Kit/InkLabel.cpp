#include "VeskarUI/Kit/InkLabel.h"

#include <QLabel>

QLabel* inkLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    // Inside a button (a row to pick) a label would draw in the button's
    // text colour: it keeps its own.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}
