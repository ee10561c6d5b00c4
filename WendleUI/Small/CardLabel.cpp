/*
 * Draws its text in capitals but gives screen readers the text as written.
 */
#include "WendleUI/Small/CardLabel.h"

namespace wendle {

CardLabel::CardLabel(const QString& text, QWidget* parent)
    : PlanningLabel(text.toUpper(), planningFont(11, QFont::DemiBold, 0.4), Planning::inkSoft(), parent) {
    setAccessibleName(text);
}

}  // namespace wendle
