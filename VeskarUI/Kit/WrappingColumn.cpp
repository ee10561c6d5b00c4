/*
 * Pins the width and answers both size hints with the height its layout needs at that width.
 */
#include "VeskarUI/Kit/WrappingColumn.h"

#include <QEvent>
#include <QLayout>

WrappingColumn::WrappingColumn(int width, QWidget* parent) : QWidget(parent) { setFixedWidth(width); }

QSize WrappingColumn::sizeHint() const {
    QSize hint = QWidget::sizeHint();
    if (layout() && layout()->hasHeightForWidth()) hint.setHeight(layout()->totalHeightForWidth(width()));
    return hint;
}

QSize WrappingColumn::minimumSizeHint() const {
    QSize least = QWidget::minimumSizeHint();
    if (layout() && layout()->hasHeightForWidth()) least.setHeight(layout()->totalHeightForWidth(width()));
    return least;
}

bool WrappingColumn::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The layout around this widget may have cached its hints, so it has to be told to ask again.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return handled;
}
