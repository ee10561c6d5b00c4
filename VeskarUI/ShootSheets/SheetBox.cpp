/*
 * Builds a fixed-height vertical scroller around an empty column for callers to fill, and paints
 * the rounded background behind it.
 */
#include "VeskarUI/ShootSheets/SheetBox.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

SheetBox::SheetBox(int height, bool outlined, QWidget* parent)
    : QWidget(parent), outlined_(outlined), scroll_(new QScrollArea(this)), content_(new QWidget),
      column_(new QVBoxLayout(content_)) {
    setFixedHeight(height);
    auto* layout = new QVBoxLayout(this);
    // One pixel all round keeps the scroll area off the outline that paintEvent() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    column_->setContentsMargins(8, 8, 8, 8);
    column_->setSpacing(2);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Hands content_, created without a parent, to the scroll area, which owns and deletes it from
    // here on.
    scroll_->setWidget(content_);
}

void SheetBox::controlsInside() { scroll_->setFocusPolicy(Qt::NoFocus); }

void SheetBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    p.setBrush(Look::ink(pal, 0.035));
    p.setPen(outlined_ ? QPen(Look::ink(pal, 0.1), 1) : Qt::NoPen);
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the straight edges on whole
    // pixels: a box 100 wide is drawn from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
