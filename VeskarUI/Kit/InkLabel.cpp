/*
 * Builds word-wrapping plain-text labels whose colour either stays fixed or follows the palette.
 * The three forms share wrappingLabel(): the fixed one writes its colour into the label's palette
 * once, the others hand a colour function to InkFollower, which calls it again on palette changes.
 */
#include "VeskarUI/Kit/InkLabel.h"

#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"

#include <QLabel>

namespace {

QLabel* wrappingLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    // Inside a button (a row to pick) a label would draw in the button's
    // text colour: it keeps its own.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

}  // namespace

QLabel* inkLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    QLabel* label = wrappingLabel(text, font, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QLabel* inkLabel(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    // The opacity is captured by value, as the function lives on with the label after this call
    // has returned.
    return inkLabel(text, font, [opacity](const QPalette& palette) { return Look::ink(palette, opacity); }, parent);
}

QLabel* inkLabel(const QString& text, const QFont& font, std::function<QColor(const QPalette&)> colour,
                 QWidget* parent) {
    QLabel* label = wrappingLabel(text, font, parent);
    InkFollower::follow(label, std::move(colour));
    return label;
}
