/*
 * Sets a page up as a heading over a PageScroll that takes the remaining height, and returns the
 * empty column for the page's rows.
 */
#include "VeskarUI/Setup/ScrollingColumn.h"

#include "VeskarUI/Setup/PageScroll.h"

#include <QVBoxLayout>

QVBoxLayout* scrollingColumn(QWidget* page, QWidget* heading, const QString& name, int spacing) {
    auto* scroll = new PageScroll(page);
    // The content is as wide as the viewport and grows downwards, so no sideways scroll bar is
    // offered.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(name);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(spacing);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    auto* frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(14);
    frame->addWidget(heading);
    // The stretch gives spare height to the scroll area, not the heading.
    frame->addWidget(scroll, 1);
    return column;
}
