/*
 * Paints a rounded panel behind a column layout that its owner fills.
 */
#include "VeskarUI/Intro/IntroTile.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

IntroTile::IntroTile(QMargins padding, int spacing, QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding);
    column_->setSpacing(spacing);
}

void IntroTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 10, 10);
    // The colour is worked out from the palette at each paint, so no copy of it can go stale.
    p.fillPath(tile, Look::tileFill(palette()));
}
