/*
 * Keeps each named colour as a light and dark pair and picks one from the palette passed in. The
 * macro below turns a name and two values into an accessor whose pair is then shared by reference.
 * The accents at the end skip the pair and choose from the palette on each call.
 */
#include "WendleUI/Colours/PlanningPalette.h"

#include "VeskarUI/Kit/Look.h"

#include <QWidget>

namespace wendle {

QColor AppearanceColour::in(const QPalette& palette) const { return Look::isDark(palette) ? dark : light; }

// Reads the widget's own palette, so a palette set on it or inherited from its parent decides the
// appearance.
QColor AppearanceColour::in(const QWidget* widget) const { return in(widget->palette()); }

AppearanceColour appearanceColour(const QColor& light, const QColor& dark) { return {light, dark}; }

namespace Planning {

namespace {

QColor hex(const char* text) { return QColor(QString::fromLatin1(text)); }
// Takes a grey of 0 to 255 and an opacity of 0 to 1: alpha(0, 0.14) is black at 14 percent, so
// what lies beneath shows through.
QColor alpha(int grey, double a) {
    QColor c(grey, grey, grey);
    c.setAlphaF(a);
    return c;
}

}  // namespace

// Function-local statics: made once, on first use, even when two threads read at once.
#define PLANNING_COLOUR(name, light, dark)                                   \
    const AppearanceColour& name() {                                         \
        static const AppearanceColour colour = appearanceColour(light, dark); \
        return colour;                                                       \
    }

PLANNING_COLOUR(ink, hex("#1D1D1F"), hex("#F5F5F7"))
PLANNING_COLOUR(inkSoft, hex("#6E6E73"), hex("#98989F"))
PLANNING_COLOUR(inkFaint, hex("#A1A1A6"), hex("#636369"))
PLANNING_COLOUR(page, hex("#F5F5F7"), hex("#161618"))
PLANNING_COLOUR(paper, hex("#F6F6F3"), hex("#1E1F22"))
PLANNING_COLOUR(surface, hex("#FFFFFF"), hex("#25262B"))
PLANNING_COLOUR(well, hex("#EDEDF0"), hex("#2C2D32"))
PLANNING_COLOUR(edge, alpha(0, 0.14), alpha(255, 0.15))
PLANNING_COLOUR(rule, alpha(0, 0.08), alpha(255, 0.08))
PLANNING_COLOUR(dot, alpha(0, 0.075), alpha(255, 0.06))
PLANNING_COLOUR(pickFill, hex("#E8F1FE"), hex("#16304F"))
PLANNING_COLOUR(pickInk, hex("#0B5CCC"), hex("#9CCCFF"))

#undef PLANNING_COLOUR

QColor systemBlue(const QPalette& palette) { return Look::systemBlue(palette); }
QColor systemGreen(const QPalette& palette) { return systemGreen(Look::isDark(palette)); }
// For callers that already know the appearance; the palette form above ends here, so both give the
// same green.
QColor systemGreen(bool dark) { return dark ? QColor(48, 209, 88) : QColor(52, 199, 89); }
QColor systemRed(const QPalette& palette) { return Look::isDark(palette) ? QColor(255, 69, 58) : QColor(255, 59, 48); }
QColor systemOrange(const QPalette& palette) { return Look::isDark(palette) ? QColor(255, 159, 10) : QColor(255, 149, 0); }

}  // namespace Planning
}  // namespace wendle
