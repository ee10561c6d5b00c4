/*
 * Builds the planning font and a plain-text label whose text colour is worked out from its current
 * palette. The constructor, a new colour and each palette change all go through `applyColour`,
 * which writes the result back into the label's palette.
 */
#include "WendleUI/Small/PlanningLabel.h"

#include "VeskarUI/Kit/Look.h"

#include <QEvent>

namespace wendle {

QFont planningFont(double size, QFont::Weight weight, double tracking) {
    QFont f = Look::font(size, weight);
    if (tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

PlanningLabel::PlanningLabel(const QString& text, const QFont& font, const AppearanceColour& colour, QWidget* parent)
    : QLabel(parent), colour_(colour) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    applyColour();
}

void PlanningLabel::setColour(const AppearanceColour& colour) {
    colour_ = colour;
    applyColour();
}

void PlanningLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColour();
}

void PlanningLabel::applyColour() {
    QPalette p = palette();
    const QColor wanted = colour_.in(p);
    // `setPalette` itself sends a PaletteChange, which leads back here; stopping at an equal
    // colour ends that loop.
    if (p.color(QPalette::WindowText) == wanted) return;
    p.setColor(QPalette::WindowText, wanted);
    setPalette(p);
}

}  // namespace wendle
