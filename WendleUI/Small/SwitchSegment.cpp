/*
 * Sets a new style sheet on a switch's button, built from its class, padding and fill.
 */
#include "WendleUI/Small/SwitchSegment.h"

#include <QAbstractButton>

namespace wendle {

void SwitchSegment::style(QAbstractButton& button, const QString& padding, bool filled) {
    // The type selector has to name a class the button inherits, or none of the rules would apply.
    const QString kind = button.inherits("QToolButton") ? QStringLiteral("QToolButton") : QStringLiteral("QPushButton");
    button.setStyleSheet(QStringLiteral("%1 { border: 1px solid palette(mid); padding: %2;%3 }"
                                        "%1:checked { background: palette(highlight); color: palette(highlighted-text);"
                                        " border-color: palette(highlight); }")
                             .arg(kind, padding, filled ? QStringLiteral(" background: palette(button);") : QString()));
}

}  // namespace wendle
