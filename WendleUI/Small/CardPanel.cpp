/*
 * Lays out its contents in one column set on the widget itself and paints the card's background
 * and edge beneath them.
 */
#include "WendleUI/Small/CardPanel.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace wendle {

CardPanel::CardPanel(int padding, int spacing, QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);
}

void CardPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(rect());
    p.fillRect(all, Planning::surface().in(this));
    // Stroked on its inside edge: the half-point line lies within the panel.
    p.setPen(QPen(Planning::edge().in(this), 0.5));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so an inset of 0.25, half the line, keeps the whole stroke
    // inside.
    p.drawRect(all.adjusted(0.25, 0.25, -0.25, -0.25));
}

}  // namespace wendle
