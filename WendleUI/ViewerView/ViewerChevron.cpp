/*
 * Draws a fixed-size button as a centred white symbol whose opacity follows the enabled state,
 * with a ring while it has the keyboard.
 */
#include "WendleUI/ViewerView/ViewerChevron.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>

namespace wendle {

ViewerChevron::ViewerChevron(const QString& symbol, const QString& name, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name);
    setToolTip(name);
}

void ViewerChevron::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(opacity());
    constexpr int kSymbol = 22;
    const QPixmap mark = Look::tinted(symbol_, Qt::white, kSymbol, devicePixelRatioF());
    const QRect at((width() - kSymbol) / 2, (height() - kSymbol) / 2, kSymbol, kSymbol);
    p.drawPixmap(at, mark);
    if (hasFocus()) {
        // This replaces the symbol's opacity, so the ring looks the same on a dim chevron; the
        // inset of 2 keeps its stroke inside the widget.
        p.setOpacity(0.6);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
}

}  // namespace wendle
