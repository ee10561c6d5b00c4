/*
 * Takes the light variant of the palette's colours, whatever appearance the application is
 * showing.
 */
#include "WendleUI/Small/PaperInk.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

namespace wendle::PaperInk {

QColor ink() { return Planning::ink().light; }
QColor soft() { return Planning::inkSoft().light; }
QColor faint() { return Planning::inkFaint().light; }
QColor well() { return Planning::well().light; }
QColor rule() { return Planning::edge().light; }

QFont font(double points, QFont::Weight weight, double tracking) {
    QFont font = planningFont(points, weight, tracking);
    // Sets the size again, so the font has exactly the points asked for, whatever size
    // planningFont gave it.
    font.setPointSizeF(points);
    return font;
}

}  // namespace wendle::PaperInk
