/*
 * Builds a question page as a heading over a scroll area and returns the empty column inside,
 * which the caller then fills with rows.
 */
#include "VeskarUI/Setup/QuestionColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* questionColumn(QWidget* page, QWidget* heading, const QString& name, int spacing) {
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(name);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(spacing);
    scroll->setWidget(inner);
    // Both fills go off after setWidget(), which turns on the fill of the widget it is given.
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(heading);
    layout->addWidget(scroll, 1);
    return column;
}
