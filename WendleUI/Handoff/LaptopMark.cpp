/*
 * Paints a laptop glyph centred in a widget of fixed size, with all its measures scaled from one
 * number. The colour is looked up at each paint, so it follows the widget's palette.
 */
#include "WendleUI/Handoff/LaptopMark.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <algorithm>

namespace wendle {

LaptopMark::LaptopMark(double size, int width, QWidget* parent) : QWidget(parent), size_(size) {
    setFixedSize(width, int(size + 4));
    // Clicks on the mark go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LaptopMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Planning::systemBlue(palette());
    // For size 20 the base is 26 wide, the screen 20.8 by 14.4 and the pen 2; below size 12 the
    // pen stays at 1.2.
    const double w = size_ * 1.3, h = size_ * 0.72;
    const QPointF at((width() - w) / 2, (height() - size_) / 2 + 1);
    QPen pen(accent, std::max(1.2, size_ / 10));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at.x() + w * 0.1, at.y(), w * 0.8, h), 1.5, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    // The painter keeps its own copy of the pen, so the round cap counts only once it is set
    // again.
    p.setPen(pen);
    const double base = at.y() + h + size_ * 0.16;
    p.drawLine(QPointF(at.x(), base), QPointF(at.x() + w, base));
}

}  // namespace wendle
