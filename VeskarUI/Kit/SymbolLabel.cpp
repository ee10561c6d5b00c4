/*
 * Renders a symbol to a pixmap in a colour worked out from the palette, at construction and again
 * after each palette change.
 */
#include "VeskarUI/Kit/SymbolLabel.h"

#include "VeskarUI/Kit/Look.h"

#include <QEvent>

SymbolLabel::SymbolLabel(const QString& symbol, Colour colour, int px, QWidget* parent)
    : QLabel(parent), symbol_(symbol), colour_(std::move(colour)), px_(px) {
    draw();
}

void SymbolLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) draw();
}

void SymbolLabel::draw() { setPixmap(Look::tinted(symbol_, colour_(palette()), px_, devicePixelRatioF())); }
